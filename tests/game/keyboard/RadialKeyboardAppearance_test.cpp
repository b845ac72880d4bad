/*
 * Checks what the wheel shows while a word is traced: the line through the letters, the look of
 * the buttons, the letter hinted after a refusal, and whether the keyboard stays visible once the
 * staircase is complete. Most tests drive a Rig with presses, slides and releases and then read
 * the line's points and the buttons' states. The last one loads the race scene file and swaps two
 * components on the keyboard object, to show that the hint depends on their order.
 */
#include "tests/game/keyboard/KeyboardTestKit.h"

#include "engine/assets/AssetDatabase.h"
#include "game/race/DemoManager.h"
#include "game/words/Dictionary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Engine;
using namespace KeyboardTestKit;

namespace {

Vector2 Anchored(const LetterButton* button) {
    return const_cast<LetterButton*>(button)->RectTransform()->anchoredPosition();
}

TEST(TraceLine, StaysOffAndIdleUntilTheFirstLetter) {
    Rig rig;
    // Counted after the rig is built, so that only the idle frames and the press beside the
    // letters could raise it.
    const int requests = rig.line->rebuildRequests();
    rig.h.Step(5);
    rig.Press(Vector2(540, 500)); // the wheel's centre, on no letter
    rig.h.Step(5);
    EXPECT_FALSE(rig.line->enabled());
    EXPECT_TRUE(rig.appearance->CurrentLinePoints().empty());
    EXPECT_EQ(rig.line->rebuildRequests(), requests);
}

// The canvas at scale 1 and at scale 0.5: the finger's point is in canvas units like the letters'.
class TraceLineOnScreen : public ::testing::TestWithParam<int> {};

// The offset from the letter is given in canvas units and scaled to pixels for the press. At width
// 540 the scale is 0.5, so the finger lands (10, -5) pixels from the letter's centre, and the line
// must still report (20, -10).
TEST_P(TraceLineOnScreen, OneLetterGivesTheLetterAndTheFingerAndTheEndFollowsTheFinger) {
    const int width = GetParam();
    const float scale = static_cast<float>(width) / 1080.0f;
    Harness::Options screen;
    screen.screenWidth = width;
    screen.screenHeight = width * 16 / 9;
    Rig rig(SceneOptions{}, screen);
    LetterButton* first = rig.Buttons()[0];
    rig.Press(Rig::Centre(first) + Vector2(20, -10) * scale);

    ASSERT_TRUE(rig.line->enabled());
    // The line has one point for each traced letter and a last one for the finger, so a single
    // letter already gives two points.
    const std::vector<Vector2> expected{Anchored(first), Anchored(first) + Vector2(20, -10)};
    EXPECT_EQ(rig.line->points(), expected);
    EXPECT_EQ(Look(first), LetterButtonState::Selected);
    EXPECT_EQ(rig.CountLooks(LetterButtonState::Deselected), 3);

    // Off the wheel, diagonally: the letters hit-test in pixels, so at scale 0.5 they reach far
    // beyond their discs.
    const Vector3 wheelCentre = rig.keyboard->transform().position();
    rig.SlideTo(Vector2(wheelCentre.x, wheelCentre.y) + Vector2(200, 200) * scale);
    // Line points are measured from the wheel's centre, so the finger's point is the bare offset:
    // 100 pixels each way at scale 0.5 is again (200, 200).
    const std::vector<Vector2> followed{Anchored(first), Vector2(200, 200)};
    EXPECT_EQ(rig.line->points(), followed);
}

INSTANTIATE_TEST_SUITE_P(CanvasScales, TraceLineOnScreen, ::testing::Values(1080, 540));

TEST(TraceLine, BacktrackingDropsTheLastPointAndRestoresTheRemovedLetter) {
    Rig rig;
    const std::vector<LetterButton*> path = rig.Path("sto");
    rig.Trace("sto");
    // Three letters and the finger make four points.
    ASSERT_EQ(rig.line->points().size(), 4u);
    rig.SlideTo(path[1]);

    // Sliding back onto the second letter takes the third out of the word. The finger now rests on
    // the second letter's centre, so that position appears twice: once as the letter and once as
    // the finger.
    const std::vector<Vector2> expected{Anchored(path[0]), Anchored(path[1]), Anchored(path[1])};
    EXPECT_EQ(rig.line->points(), expected);
    EXPECT_EQ(Look(path[0]), LetterButtonState::Selected);
    EXPECT_EQ(Look(path[1]), LetterButtonState::Selected);
    EXPECT_EQ(Look(path[2]), LetterButtonState::Deselected);
    rig.Release(); // two letters: cancelled, the line goes out
    EXPECT_FALSE(rig.line->enabled());
    EXPECT_EQ(rig.CountLooks(LetterButtonState::Deselected), 4);
}

TEST(Hint, FollowsARefusalHidesWhileAWordIsFormedAndReturnsAfterACancelledTry) {
    Rig rig; // target "stop"
    rig.Type("tps");
    ASSERT_EQ(rig.checker->CheckedWord(), "tps");
    // The hint marks the first letter of the target, 's' of "stop", and not a letter of the
    // refused word.
    EXPECT_EQ(Look(rig.Button('s')), LetterButtonState::Hinted);
    EXPECT_EQ(rig.CountLooks(LetterButtonState::Hinted), 1);
    EXPECT_FALSE(rig.line->enabled());

    rig.Press(rig.Button('o'));
    EXPECT_EQ(rig.CountLooks(LetterButtonState::Hinted), 0);
    // Two letters are too few for a word, so the release cancels without a new verdict, and the
    // hint from the earlier refusal has to come back.
    rig.SlideTo(rig.Button('p'));
    rig.Release();
    EXPECT_EQ(Look(rig.Button('s')), LetterButtonState::Hinted);
    EXPECT_EQ(rig.CountLooks(LetterButtonState::Hinted), 1);
}

TEST(Hint, MarksOnlyTheEarlierOfTwoButtonsCarryingTheFirstLetter) {
    SceneOptions options;
    options.targets = "tilt";
    options.words = "tilt";
    Rig rig(options);
    rig.Type("itl");
    std::vector<LetterButtonState> expected(4, LetterButtonState::Deselected);
    // The search runs in button order, so it finds the earlier 't'. Comparing the looks of all
    // four buttons also proves that the second 't' carries no hint.
    const auto firstT = std::find_if(rig.Buttons().begin(), rig.Buttons().end(),
                                     [](const LetterButton* b) { return b->Letter() == 't'; });
    expected[static_cast<std::size_t>(firstT - rig.Buttons().begin())] = LetterButtonState::Hinted;
    std::vector<LetterButtonState> looks;
    for (const LetterButton* b : rig.Buttons())
        looks.push_back(Look(b));
    EXPECT_EQ(looks, expected);
}

TEST(Hint, AnAcceptedWordAfterARefusedOneLeavesNone) {
    Rig rig;
    rig.Type("tps");
    ASSERT_EQ(rig.CountLooks(LetterButtonState::Hinted), 1);
    rig.Type("stop");
    // Four stairs for four letters show that "stop" was accepted, so the looks read next belong to
    // an acceptance and not to another refusal.
    ASSERT_EQ(rig.stairs->StairsCount(), 4);
    EXPECT_EQ(rig.CountLooks(LetterButtonState::Deselected), 4);
    rig.Press(rig.Buttons()[0]);
    rig.Release(); // a cancelled try after the acceptance hints nothing either
    EXPECT_EQ(rig.CountLooks(LetterButtonState::Deselected), 4);
}

// The word that completes the staircase hides the keyboard, unless the setting keeps it; clearing
// the staircase brings it back either way, ready to play.
class KeyboardOnCompletion : public ::testing::TestWithParam<bool> {};

TEST_P(KeyboardOnCompletion, HidesOnlyWhenAskedAndComesBackWhenTheStaircaseIsCleared) {
    const bool hide = GetParam();
    SceneOptions options;
    options.finishStairs = 4;
    options.hideKeyboard = hide;
    Rig rig(options);
    // The setting acts on the keyboard's parent object, so the active state is read there and not
    // on the keyboard itself.
    GameObject& keyboardRoot = rig.keyboard->transform().parent()->gameObject();
    rig.Type("stop");
    ASSERT_TRUE(rig.stairs->Completed());
    EXPECT_EQ(keyboardRoot.activeSelf(), !hide);
    if (!hide) {
        // Read while the finger is still down, because releasing two letters cancels the word.
        rig.Trace("po");
        EXPECT_EQ(rig.keyboard->GetTypedWord(false), "po");
        rig.Release();
    }
    rig.stairs->Clear();
    EXPECT_TRUE(keyboardRoot.activeSelf());
    rig.Trace("top");
    EXPECT_EQ(rig.keyboard->GetTypedWord(false), "top");
}

INSTANTIATE_TEST_SUITE_P(HideSetting, KeyboardOnCompletion, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Hide" : "Keep"; });

// The race scene file: the hint after a refusal depends on the checker judging the word before
// the appearance clears the wheel, so the checker must come first on the keyboard object.
Color FromHex(const std::string& hex) {
    // Skips the leading sign and reads two hex digits per channel: in "#FF8000" channel 1 starts
    // at index 3, reads "80" and gives 128 / 255, about 0.502. Text of seven characters has no
    // alpha digits and counts as opaque.
    auto channel = [&](int i) {
        return static_cast<float>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
    };
    return Color(channel(0), channel(1), channel(2), hex.size() > 7 ? channel(3) : 1.0f);
}

// Returns the scene's text and fills hintColor from the first letter button alone. The test
// compares every disc with that one colour, so it relies on the letters sharing it.
std::string RaceScene(bool swapCheckerAndAppearance, Color& hintColor) {
    nlohmann::json scene = nlohmann::json::parse(AssetDatabase::ReadFile("scenes/race.json"));
    for (nlohmann::json& object : scene["objects"]) {
        if (!object.contains("components")) continue;
        nlohmann::json& components = object["components"];
        if (object["id"] == "letter0") {
            for (const nlohmann::json& c : components)
                if (c["type"] == "LetterButton") hintColor = FromHex(c["_backgroundHintColor"]);
        }
        if (object["id"] != "keyboard") continue;
        auto at = [&](const char* type) {
            return std::find_if(components.begin(), components.end(),
                                [&](const nlohmann::json& c) { return c["type"] == type; });
        };
        // Only these two components trade places and the rest keep theirs, so a different result
        // can come only from this swap. Both must be present, since the iterators are
        // dereferenced.
        if (swapCheckerAndAppearance) std::iter_swap(at("WordChecker"), at("RadialKeyboardAppearance"));
    }
    return scene.dump();
}

TEST(RaceSceneOrder, TheCheckerJudgesBeforeTheAppearanceHints) {
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "appearance before checker" : "scene as shipped");
        Color hint;
        // The scene text is built before the rig is constructed, so hint already holds its colour
        // when the wheel is first inspected.
        Rig rig(RaceScene(swapped, hint), Harness::Options{});
        ASSERT_EQ(rig.h.log().Count(LogLevel::Warning) + rig.h.log().Count(LogLevel::Error), 0)
            << rig.h.log().Dump();
        // The wheel takes words once the race's countdown is over.
        auto* manager = Object::FindObjectOfType<DemoManager>();
        ASSERT_NE(manager, nullptr);
        manager->StartGame();
        for (int i = 0; i < 600 && !manager->RaceStarted(); ++i)
            rig.h.Step();
        ASSERT_TRUE(manager->RaceStarted());
        // Three letters of the wheel that do not make a word.
        std::string letters;
        for (const LetterButton* b : rig.Buttons())
            letters += b->Letter();
        std::string refused;
        // Sorting first lets next_permutation pass through every order of the letters. With "stop"
        // the tries begin "ops", "opt", "osp", and the loop ends at the first one the dictionary
        // does not hold.
        std::sort(letters.begin(), letters.end());
        do {
            if (!rig.checker->CheckingDictionary()->Contains(letters.substr(0, 3)))
                refused = letters.substr(0, 3);
        } while (refused.empty() && std::next_permutation(letters.begin(), letters.end()));
        ASSERT_FALSE(refused.empty());

        rig.Type(refused);
        ASSERT_EQ(rig.checker->CheckedWord(), refused);
        int hinted = 0;
        for (const LetterButton* b : rig.Buttons()) {
            const Color disc = b->transform().Find("Disc")->gameObject().GetComponent<Image>()->color();
            // Exact equality works only while FromHex computes the channels just as the scene
            // loader does.
            if (disc == hint) {
                ++hinted;
                EXPECT_EQ(b->Letter(), rig.checker->WordToFind()[0]);
            }
        }
        // In the swapped run no disc may show the hint. The zero shows that a reordered scene
        // would lose the hint, which is why the order in the file has to be kept.
        EXPECT_EQ(hinted, swapped ? 0 : 1);
    }
}

} // namespace
