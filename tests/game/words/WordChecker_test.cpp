/*
 * Traces words over a letter wheel and checks what the checker beside it makes of them: stairs
 * earned, streak multiplier, verdict and new letters. Load builds the scene from virtual word
 * lists, then Submit plays one word and returns the stairs it added with the multiplier that will
 * hold for the next word. The tests compare such pairs over a run of words, then look at the order
 * of events and at a target list with no usable word.
 */
#include "../keyboard/KeyboardScene.h"

#include "game/stairs/FinishLine.h"
#include "game/stairs/Staircase.h"
#include "game/words/WordChecker.h"

#include "engine/assets/AssetDatabase.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace keyboard_test;

namespace {

// The checker beside the wheel, a checking list, one target word and the player's staircase.
std::string CheckerScene(int bonus = 2, int max = 5, const char* targets = "words/targets.txt") {
    return "{\"objects\": [" +
           WheelObjects(
               R"(, {"type": "WordChecker", "_dictionary": {"ref": "check", "component": "Dictionary"},
               "_wordsPool": {"ref": "targets", "component": "Dictionary"}, "_staircase": {"ref": "stairs", "component": "Staircase"},
               "_bonusStairsMultiplier": )" +
               std::to_string(bonus) + ", \"_maxMultiplier\": " + std::to_string(max) + "}") +
           R"(,
  {"id": "check", "components": [{"type": "Dictionary", "_words": {"asset": "words/check.txt"}}]},
  {"id": "targets", "components": [{"type": "Dictionary", "_words": {"asset": ")" +
           targets + R"("}}]},
  {"id": "stairs", "components": [{"type": "Staircase", "_stairPrefab": {"asset": "prefabs/floating_stair.json", "component": "FloatingStair"}}]}
]})";
}

class WordCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        // Every word here can be spelled from the letters of cart, the one target, so the tests
        // know which words the wheel allows whatever deal comes next.
        AssetDatabase::AddVirtualFile("words/check.txt", "cat\ncar\ncart\narc\nrat\nart\nact\n");
        AssetDatabase::AddVirtualFile("words/targets.txt", "cart\n");
        AssetDatabase::AddVirtualFile("words/none.txt", "no\nwordy\nhi\n");
    }
    void Load(int bonus = 2, int max = 5) {
        h.LoadSceneText(CheckerScene(bonus, max));
        h.Step();
        // The limit is static and outlives a scene, so Load sets it each time. At 1000 it is far
        // above the 38 stairs of the longest run here, which keeps completion out of the way. A
        // test that needs another limit must set it after Load.
        FinishLine::MaxStairsCount = 1000;
        keyboard = Object::FindObjectOfType<RadialKeyboard>();
        checker = keyboard->GetComponent<WordChecker>();
        stairs = Object::FindObjectOfType<Staircase>();
    }
    // Stairs the word earned, and the multiplier after it.
    std::pair<int, int> Submit(const std::string& word) {
        const int before = stairs->StairsCount();
        auto path = Spell(*keyboard, word);
        // One point per letter is needed, otherwise the traced word would not be the one asked for
        // and the stairs would mean nothing.
        EXPECT_EQ(path.size(), word.size()) << word;
        Trace(h, path);
        EXPECT_EQ(checker->CheckedWord(), word);
        return {stairs->StairsCount() - before, checker->CurrentBonusStairsMultiplier()};
    }
    Harness h;
    RadialKeyboard* keyboard = nullptr;
    WordChecker* checker = nullptr;
    Staircase* stairs = nullptr;
};

TEST_F(WordCheckerTest, StreakMultiplierRunsOneThreeFiveAndResetsOnARefusal) {
    Load();
    EXPECT_EQ(checker->WordToFind(), "cart");
    using R = std::pair<int, int>;
    // A word earns its length times the multiplier from before it: cat gives 3 x 1 = 3, cart 4 x 3
    // = 12, cart again 4 x 5 = 20. Each accepted word then raises the multiplier by the bonus of
    // 2, up to 5.
    EXPECT_EQ(Submit("cat"), R(3, 3));
    EXPECT_EQ(Submit("cart"), R(12, 5));
    EXPECT_EQ(Submit("cart"), R(20, 5)); // the ceiling holds
    EXPECT_EQ(Submit("tac"), R(0, 1));   // refused: formable, not a word
    EXPECT_EQ(checker->WordToFind(), "cart");
    EXPECT_EQ(Submit("tca"), R(0, 1)); // refused again, still at 1
    EXPECT_EQ(Submit("arc"), R(3, 3));
}

TEST_F(WordCheckerTest, ABonusOfTwoUpToFourRunsOneThreeFour) {
    Load(2, 4);
    using R = std::pair<int, int>;
    EXPECT_EQ(Submit("rat"), R(3, 3));
    // Here 3 x 3 = 9 stairs are earned, then 3 + 2 = 5 is cut to the maximum of 4, so the next
    // word earns 3 x 4 = 12.
    EXPECT_EQ(Submit("art"), R(9, 4));
    EXPECT_EQ(Submit("act"), R(12, 4));
}

TEST_F(WordCheckerTest, StairsComeFirstThenTheVerdictThenNewLetters) {
    Load();
    // The first word earns 4 x 1 = 4 stairs, just enough to reach this limit, so completion falls
    // within the same submission as the verdict.
    FinishLine::MaxStairsCount = 4;
    std::vector<std::string> order;
    stairs->OnStaircaseCompleted.Subscribe([&] { order.push_back("completed"); });
    checker->OnWordSubmitted.Subscribe([&](bool ok) {
        order.push_back(ok ? "accepted" : "refused");
        // Listeners already see the new multiplier and still the old target word.
        EXPECT_EQ(checker->CurrentBonusStairsMultiplier(), ok ? 3 : 1);
        EXPECT_EQ(checker->WordToFind(), "cart");
    });
    keyboard->OnNewLettersSet.Subscribe([&] { order.push_back("new letters"); });
    Submit("cart");
    EXPECT_EQ(order, (std::vector<std::string>{"completed", "accepted", "new letters"}));
}

TEST_F(WordCheckerTest, ATargetListWithoutFourLetterWordsLeavesTheWheelEmptyWithOneError) {
    h.LoadSceneText(CheckerScene(2, 5, "words/none.txt"));
    // Several frames run so that an error repeated each frame would push the counts below past
    // one.
    h.Step(3);
    EXPECT_TRUE(Object::FindObjectOfType<RadialKeyboard>()->ActiveLetterButtons().empty());
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("the target list has no four-letter word"));
    EXPECT_EQ(h.log().Count(LogLevel::Warning, "No words of size 4 in dictionary."), 1);
}

} // namespace
