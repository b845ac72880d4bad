// The race information's texts and the help's steps measured with the shipped font: each fits
// its rectangle on one line at its size, for every rival's name and the longest numbers a race
// makes, so none is cut off or runs onto what lies beside it.
#include "game/GameTypes.h"
#include "game/race/RaceStandings.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

Text* TextNamed(const std::string& name) {
    for (Text* text : Object::FindObjectsOfType<Text>(true))
        if (text->gameObject().name() == name) return text;
    ADD_FAILURE() << "no text " << name;
    return nullptr;
}

// Canvas units the line takes at the text's size, as the renderer lays it out.
float LineWidth(FontAtlas& font, const std::string& line, int fontSize) {
    float width = 0.0f;
    std::uint32_t previous = 0;
    for (const char c : line) {
        const auto cp = static_cast<std::uint32_t>(static_cast<unsigned char>(c));
        width += font.Find(cp).advance + font.Kerning(previous, cp);
        previous = cp;
    }
    return width * static_cast<float>(fontSize) / font.emPixels();
}

} // namespace

TEST(RaceInfoTexts, EveryLineFitsItsRectangleAtItsSize) {
    RegisterGameTypes();
    Harness h;
    h.LoadBuildIndex(0);
    h.Step();
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Build(AssetDatabase::ReadFile("fonts/DejaVuSans-Bold.ttf"), error)) << error;

    struct Line {
        std::string text; // the object holding it
        std::string words;
        float sidePadding; // kept free on each side, where the text has a backing
    };
    std::vector<Line> lines;
    for (const char* step : {"Step 1", "Step 2", "Step 3"}) {
        const Text* text = TextNamed(step);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text().find('\n'), std::string::npos) << step << " is one line";
        EXPECT_GE(text->fontSize(), 48) << step;
        lines.push_back({step, text->text(), 0.0f});
    }
    // The chips' and the news' longest words for each rival: most stairs apart, last place told.
    for (const char* name : {"Max", "Kai", "Zoe"}) {
        ASSERT_NE(GameObject::Find(name), nullptr) << name;
        const std::string arrow = std::string(name) + " Arrow";
        for (const char* sign : {" ^ ", " v ", " < ", " > "})
            lines.push_back({arrow, std::string(name) + sign + "320", 12.0f});
        lines.push_back(
            {"Finish News Text", std::string(name) + " finished " + RaceStandings::Ordinal(3), 24.0f});
        lines.push_back({"Finish Warning", std::string(name) + " is near the finish!", 0.0f});
    }
    for (const Line& line : lines) {
        const Text* text = TextNamed(line.text);
        ASSERT_NE(text, nullptr);
        const float room = text->rectTransform()->rect().width - 2.0f * line.sidePadding;
        EXPECT_LE(LineWidth(font, line.words, text->fontSize()), room)
            << line.text << ": \"" << line.words << "\"";
    }
}
