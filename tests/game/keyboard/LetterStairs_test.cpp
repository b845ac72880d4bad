/*
 * Tests letter stairs that draw letters from a shared draft, slide out when their letter key is
 * pressed and slide back on Tab. Scene generates stairs with one KeyboardTest, and Load runs the
 * frame in which the letters are drawn. Keys go in through the harness; results are read from each
 * stair's x scale, its text, and the letters that Hear collects from the PressedLetter event. The
 * draft and the event are static, so the fixture resets the one and unsubscribes from the other
 * around every test.
 */
#include "game/GameTypes.h"
#include "game/keyboard/KeyboardTest.h"
#include "game/keyboard/LetterStair.h"

#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using Engine::GameObject;
using Engine::KeyCode;
using Engine::LogLevel;

namespace {

// These repeat _intrudeScaleX and _extrudeScaleX from Scene and must change with them. Both are
// exact in binary, so a resting stair can be compared with EXPECT_EQ.
constexpr float IN = 0.25f, OUT = 1.5f;

// Lives for the whole process, so letters from an earlier test would remain if SetUp did not clear
// it.
std::vector<char>& Heard() {
    static std::vector<char> heard;
    return heard;
}
void Hear(char c) {
    Heard().push_back(c);
}

// `count` letter stairs, each with its own text, and one keyboard watcher.
std::string Scene(int count) {
    // The watcher comes first so that every stair can start with a comma; a count of zero still
    // gives valid JSON.
    std::string objects = R"({"id": "keys", "name": "Keys", "components": [{"type": "KeyboardTest"}]})";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        objects +=
            R"(, {"id": "s)" + n + R"(", "name": "s)" + n + R"(", "components": [{"type": "LetterStair",
            "_intrudeScaleX": 0.25, "_extrudeScaleX": 1.5, "_animationSeconds": 0.5,
            "_letterText": {"ref": "t)" +
            n + R"(", "component": "Text"}}]},
            {"id": "t)" +
            n + R"(", "name": "t)" + n + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
    }
    return R"({"objects": [)" + objects + "]}";
}

class LetterStairsTest : public ::testing::Test {
protected:
    // Without a new draft, the letters drawn by an earlier test would shift where the passes of 13
    // begin.
    void SetUp() override {
        RegisterGameTypes();
        LetterStair::letters().NewDraft();
        Heard().clear();
        KeyboardTest::PressedLetter.Subscribe(&Hear);
    }
    // The event outlives the fixture, so a handler left in place would still be there when the
    // next SetUp subscribes again.
    void TearDown() override { KeyboardTest::PressedLetter.Unsubscribe(&Hear); }

    std::vector<LetterStair*> Load(int count) {
        h.LoadSceneText(Scene(count));
        h.Step(); // Start: the stairs draw their letters
        return GameObject::FindObjectsOfType<LetterStair>();
    }
    // The key is down for one frame. Its release is only queued, so step at least once before
    // pressing the same key again.
    void Press(KeyCode key) {
        h.KeyDown(key);
        h.Step();
        h.KeyUp(key);
    }
    static float ScaleX(const LetterStair* s) { return s->transform().localScale().x; }
    // Gives the first stair with that letter, or null when none shows it.
    static LetterStair* Showing(const std::vector<LetterStair*>& stairs, char letter) {
        auto it =
            std::find_if(stairs.begin(), stairs.end(), [&](LetterStair* s) { return s->Letter() == letter; });
        return it == stairs.end() ? nullptr : *it;
    }

    Engine::Harness h;
};

// Two passes of 13 make 26 stairs. Comparing sets ignores the order of drawing but still catches a
// repeat, since a duplicate would leave fewer than 13 entries.
TEST_F(LetterStairsTest, ThirteenStairsGetThirteenLettersAndTheFourteenthStartsANewPass) {
    std::vector<LetterStair*> stairs = Load(26);
    const std::set<char> common = {'E', 'A', 'R', 'I', 'O', 'T', 'N', 'S', 'L', 'M', 'C', 'U', 'D'};
    std::set<char> firstPass, secondPass;
    for (int i = 0; i < 13; ++i)
        firstPass.insert(stairs[static_cast<std::size_t>(i)]->Letter());
    for (int i = 13; i < 26; ++i)
        secondPass.insert(stairs[static_cast<std::size_t>(i)]->Letter());
    EXPECT_EQ(firstPass, common);
    EXPECT_EQ(secondPass, common);
    for (LetterStair* s : stairs) {
        EXPECT_EQ(ScaleX(s), IN);
        EXPECT_FALSE(s->Extruded());
        // Stair and text share a number: s7 becomes t7 once the first character is replaced.
        EXPECT_EQ(GameObject::Find("t" + s->name().substr(1))->GetComponent<Engine::Text>()->text(),
                  std::string(1, s->Letter()));
    }
}

TEST_F(LetterStairsTest, ALetterKeyExtrudesEveryStairShowingItOnce) {
    std::vector<LetterStair*> stairs = Load(14); // one letter shows twice
    // The fourteenth stair draws from a fresh pass, so its letter is already on one of the first
    // 13.
    const char twice = stairs[13]->Letter();
    // Letter key codes are the lower-case characters: for E, 69 - 65 + 97 gives 101, which is e.
    Press(static_cast<KeyCode>(twice - 'A' + 'a'));
    // Slightly longer than the 0.5 second animation, so every slide has finished.
    h.StepSeconds(0.6f);
    for (LetterStair* s : stairs) {
        EXPECT_EQ(s->Extruded(), s->Letter() == twice);
        EXPECT_FLOAT_EQ(ScaleX(s), s->Letter() == twice ? OUT : IN);
    }
    // Again: already out, so no new slide (the scale would dip back towards IN).
    Press(static_cast<KeyCode>(twice - 'A' + 'a'));
    EXPECT_FLOAT_EQ(ScaleX(stairs[13]), OUT);
    // The second press is still announced and logged although no stair moves: the event does not
    // depend on what the stairs do with it.
    EXPECT_EQ(Heard(), (std::vector<char>{twice, twice}));
    EXPECT_EQ(h.log().Count(LogLevel::Info, std::string(1, twice)), 2);
}

TEST_F(LetterStairsTest, TabWithNothingOutChangesNothingAndHeldKeysRaiseOnce) {
    std::vector<LetterStair*> stairs = Load(13);
    Press(KeyCode::Tab);
    h.Step(5);
    for (LetterStair* s : stairs) {
        EXPECT_FALSE(s->Extruded());
        EXPECT_EQ(ScaleX(s), IN);
    }
    h.KeyDown(KeyCode::E);
    h.Step(10); // held for ten frames
    h.KeyUp(KeyCode::E);
    h.Step();
    EXPECT_EQ(Heard(), std::vector<char>{'E'});
    // Keys that are not letters raise nothing; several letters in one frame go in key-code order.
    h.KeyDown(KeyCode::T);
    h.KeyDown(KeyCode::Alpha3);
    h.KeyDown(KeyCode::A);
    h.KeyDown(KeyCode::Space);
    h.Step();
    // The earlier E is still in the list. A comes before T although T went down first, and the
    // digit and the space add nothing.
    EXPECT_EQ(Heard(), (std::vector<char>{'E', 'A', 'T'}));
}

TEST_F(LetterStairsTest, LetterTakesOnlyLettersInUpperCase) {
    LetterStair* s = Load(1)[0];
    const char before = s->Letter();
    s->SetLetter('3');
    EXPECT_EQ(s->Letter(), before);
    s->SetLetter(' ');
    EXPECT_EQ(s->Letter(), before);
    s->SetLetter('q');
    EXPECT_EQ(s->Letter(), 'Q');
    EXPECT_EQ(GameObject::Find("t0")->GetComponent<Engine::Text>()->text(), "Q");
    s->SetLetterColor(Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(s->LetterColor(), Engine::Color(1, 0, 0, 1));
}

TEST_F(LetterStairsTest, EverySlideRunsTheFullBounceFromItsOwnStart) {
    LetterStair* s = Load(1)[0];
    const KeyCode key = static_cast<KeyCode>(s->Letter() - 'A' + 'a');
    // Records the scale frame by frame. Press itself uses up one frame that is not sampled, the
    // same in every call, so two recordings line up index by index.
    auto slideOut = [&] {
        std::vector<float> scales;
        Press(key);
        for (int i = 0; i < 40; ++i) {
            h.Step();
            scales.push_back(ScaleX(s));
        }
        return scales;
    };
    const std::vector<float> first = slideOut();
    EXPECT_FLOAT_EQ(first.back(), OUT);
    // The bounce comes back down at least once on its way out.
    EXPECT_TRUE(std::adjacent_find(first.begin(), first.end(), std::greater<float>()) != first.end());
    Press(KeyCode::Tab);
    h.Step(40);
    EXPECT_FLOAT_EQ(ScaleX(s), IN);
    // Exact equality over all 40 samples shows that nothing from the earlier slides carries over
    // into a new one.
    EXPECT_EQ(slideOut(), first);

    // Reversed half-way, the slide in starts from the extruded scale, not from where it was.
    Press(KeyCode::Tab);
    h.Step(40);
    Press(key);
    h.Step(3);
    // Makes sure the stair is still far from OUT; otherwise the later check near OUT could not
    // tell a restart from a slide that continues where it was.
    ASSERT_LT(ScaleX(s), 1.0f);
    Press(KeyCode::Tab);
    h.Step(); // the first frame of the slide in
    EXPECT_NEAR(ScaleX(s), OUT, 0.05f);
    h.Step(40);
    EXPECT_FLOAT_EQ(ScaleX(s), IN);
}

// The demo scene, headless, and a reload: stairs of the old scene are no longer called.
TEST_F(LetterStairsTest, TheDemoSceneDealsItsLettersAndSurvivesAReload) {
    h.LoadSceneFile("scenes/letters.json");
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
    h.Step();
    std::vector<LetterStair*> stairs = GameObject::FindObjectsOfType<LetterStair>();
    ASSERT_EQ(stairs.size(), 14u);
    std::set<char> firstPass;
    for (int i = 0; i < 13; ++i)
        firstPass.insert(stairs[static_cast<std::size_t>(i)]->Letter());
    EXPECT_EQ(firstPass.size(), 13u);
    Press(KeyCode::E);
    h.StepSeconds(1.0f);
    EXPECT_TRUE(Showing(stairs, 'E')->Extruded());
    // The pointers in stairs belong to the first load, so the final check searches for the stairs
    // again.
    h.LoadSceneFile("scenes/letters.json");
    h.Step();
    Press(KeyCode::E);
    h.StepSeconds(1.0f);
    EXPECT_TRUE(Showing(GameObject::FindObjectsOfType<LetterStair>(), 'E')->Extruded());
}

} // namespace
