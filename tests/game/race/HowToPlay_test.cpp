#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/words/GameSettings.h"
#include "game/words/HowToPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace Engine;

namespace {

GameObject* Named(const std::string& name) {
    for (RectTransform* rect : Object::FindObjectsOfType<RectTransform>(true))
        if (rect->gameObject().name() == name) return &rect->gameObject();
    return nullptr;
}

void Click(Harness& h, const char* name) {
    GameObject* target = Named(name);
    ASSERT_NE(target, nullptr) << name;
    ASSERT_TRUE(target->activeInHierarchy()) << name;
    h.Click(Harness::ScreenCenter(*target->GetComponent<RectTransform>()));
    h.Step();
}

TEST(HowToPlay, OpensOnTheFirstRunOnlyTracesAWordAndComesBackFromTheButton) {
    Harness h;
    RegisterGameTypes();
    HowToPlay::ShowOnStart = true;
    h.LoadBuildIndex(0);
    h.Step();
    auto* help = Object::FindObjectOfType<HowToPlay>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->IsOpen());
    // The finger goes round the letters, over each of them.
    std::vector<Vector2> letters;
    for (RectTransform* rect : Object::FindObjectsOfType<RectTransform>(true))
        if (rect->gameObject().name() == "Letter" &&
            rect->transform().parent()->parent() == &Named("Help Window")->transform())
            letters.push_back(rect->anchoredPosition());
    ASSERT_EQ(letters.size(), 4u);
    std::vector<float> closest(letters.size(), 1e9f);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 120; ++i) {
        h.Step();
        const Vector2 at = Named("Finger")->GetComponent<RectTransform>()->anchoredPosition();
        seen.insert({static_cast<int>(at.x) / 50, static_cast<int>(at.y) / 50});
        for (std::size_t k = 0; k < letters.size(); ++k)
            closest[k] = std::min(closest[k], (at - letters[k]).magnitude());
    }
    EXPECT_GT(seen.size(), 6u);
    for (std::size_t k = 0; k < letters.size(); ++k)
        EXPECT_LT(closest[k], 12.0f) << "letter " << k;
    Click(h, "Got It");
    EXPECT_FALSE(help->IsOpen());
    EXPECT_TRUE(GameSettings::Load().howToPlaySeen);

    // The next start: closed, until the "?" button.
    HowToPlay::ShowOnStart = !GameSettings::Load().howToPlaySeen;
    h.LoadBuildIndex(0);
    h.Step();
    help = Object::FindObjectOfType<HowToPlay>();
    EXPECT_FALSE(help->IsOpen());
    Click(h, "Help Button");
    EXPECT_TRUE(help->IsOpen());
}

} // namespace
