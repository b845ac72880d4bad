#include "tests/game/keyboard/KeyboardTestKit.h"

#include "game/stairs/FloatingStair.h"

#include "engine/core/Time.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace KeyboardTestKit;

namespace {

bool Shown(const AStair* piece) {
    return piece->gameObject().activeInHierarchy() &&
           piece->transform().Find("Container")->gameObject().activeSelf();
}

bool AllShown(const std::vector<AStair*>& pieces) {
    return std::all_of(pieces.begin(), pieces.end(), Shown);
}

bool NoneShown(const std::vector<AStair*>& pieces) {
    return std::none_of(pieces.begin(), pieces.end(), Shown);
}

// Every letter adds multiplier pieces, stacked from the staircase's top; sliding back keeps them.
class PreviewPerLetter : public ::testing::TestWithParam<int> {};

TEST_P(PreviewPerLetter, AddsMultiplierPiecesStackedFromTheTopAndKeepsThemWhenBacktracking) {
    const int multiplier = GetParam();
    Rig rig;
    if (multiplier == 3) {
        rig.Type("stop");
        rig.h.StepSeconds(1.0f);
    }
    ASSERT_EQ(rig.checker->CurrentBonusStairsMultiplier(), multiplier);
    const Vector3 top = rig.stairs->TopStairPosition(), offset = rig.stairs->StairsOffset();
    const std::vector<LetterButton*> path = rig.Path("sto");
    rig.Press(path[0]);
    EXPECT_EQ(rig.preview->ShownStairs().size(), static_cast<std::size_t>(multiplier));
    rig.SlideTo(path[1]);
    EXPECT_EQ(rig.preview->ShownStairs().size(), static_cast<std::size_t>(2 * multiplier));
    rig.SlideTo(path[2]);
    const std::vector<AStair*> pieces = rig.preview->ShownStairs();
    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(3 * multiplier));
    for (std::size_t k = 0; k < pieces.size(); ++k)
        EXPECT_EQ(pieces[k]->transform().position(), top + offset * static_cast<float>(k)) << k;
    rig.h.Step(); // a piece shows at its next step
    EXPECT_TRUE(AllShown(pieces));

    rig.SlideTo(path[1]);
    ASSERT_EQ(rig.keyboard->GetTypedWord(false), "st");
    EXPECT_EQ(rig.preview->ShownStairs(), pieces);
    EXPECT_TRUE(AllShown(pieces));
}

INSTANTIATE_TEST_SUITE_P(Multipliers, PreviewPerLetter, ::testing::Values(1, 3));

// Three letters typed with `left` stairs left before the finish line.
class PreviewNearTheFinish : public ::testing::TestWithParam<int> {};

TEST_P(PreviewNearTheFinish, ShowsNoMoreThanTheStairsLeft) {
    const int left = GetParam();
    SceneOptions options;
    options.finishStairs = 40;
    options.hideKeyboard = false;
    Rig rig(options);
    rig.stairs->AddStairs(40 - left, false);
    rig.Trace("sto");
    rig.h.Step();
    EXPECT_EQ(rig.preview->ShownStairs().size(), static_cast<std::size_t>(left));
    EXPECT_TRUE(AllShown(rig.preview->ShownStairs()));
}

INSTANTIATE_TEST_SUITE_P(StairsLeft, PreviewNearTheFinish, ::testing::Values(2, 0));

// A refused and a cancelled word.
class PreviewWithoutAward : public ::testing::TestWithParam<const char*> {};

TEST_P(PreviewWithoutAward, HidesEveryPieceAtOnceAndHandsThemBack) {
    Rig rig;
    rig.Trace(GetParam());
    rig.h.Step();
    const std::vector<AStair*> pieces = rig.preview->ShownStairs();
    ASSERT_FALSE(pieces.empty());
    ASSERT_TRUE(AllShown(pieces));
    rig.Release();
    rig.h.Step();
    EXPECT_TRUE(rig.preview->ShownStairs().empty());
    EXPECT_TRUE(NoneShown(pieces));
    EXPECT_EQ(rig.preview->HidingStairsCount(), 0);
    // The next word shows pieces from the pool again, making none.
    const int made = rig.preview->CreatedStairsCount();
    rig.Trace(GetParam());
    rig.h.Step();
    EXPECT_EQ(rig.preview->CreatedStairsCount(), made);
    EXPECT_TRUE(AllShown(rig.preview->ShownStairs()));
}

INSTANTIATE_TEST_SUITE_P(Endings, PreviewWithoutAward, ::testing::Values("tps", "st"));

TEST(Preview, AnAcceptedWordHandsEachPieceToItsRealStairOnTheFrameTheStairShows) {
    Rig rig; // multiplier 1, 0.2 s between stairs, 60 frames a second
    rig.Trace("stop");
    const std::vector<AStair*> pieces = rig.preview->ShownStairs();
    ASSERT_EQ(pieces.size(), 4u);
    rig.Release();
    std::vector<FloatingStair*> real(4, nullptr);
    for (FloatingStair* stair : Object::FindObjectsOfType<FloatingStair>())
        for (std::size_t k = 0; k < 4; ++k)
            if (stair->transform().position() == pieces[k]->transform().position()) real[k] = stair;
    ASSERT_TRUE(std::all_of(real.begin(), real.end(), [](FloatingStair* s) { return s != nullptr; }));

    // Frames after the verdict's own frame (0) at which each piece hid and its stair showed.
    std::vector<int> hidden(4, -1), shown(4, -1);
    for (int frame = 0; frame <= 60; ++frame) {
        for (std::size_t k = 0; k < 4; ++k) {
            if (hidden[k] < 0 && !Shown(pieces[k])) hidden[k] = frame;
            if (shown[k] < 0 && real[k]->transform().Find("Container")->gameObject().activeSelf())
                shown[k] = frame;
        }
        rig.h.Step();
    }
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(hidden[k], 12 * static_cast<int>(k), 1) << k; // 0, 0.2, 0.4, 0.6 s
        EXPECT_EQ(hidden[k], shown[k]) << k;
    }
    EXPECT_EQ(rig.preview->HidingStairsCount(), 0);
}

TEST(Preview, PiecesGoBackToThePoolSoALongRaceNeedsNoMore) {
    SceneOptions options;
    options.finishStairs = 100000;
    Rig rig(options);
    // Three accepted words (multipliers 1, 3, 5), a refused one and a cancelled try, at a
    // player's fastest pace: the next word starts while the last award is still handing over.
    auto round = [&] {
        for (const char* word : {"stop", "pots", "tops", "tps"})
            rig.Type(word);
        rig.Type("st");
    };
    for (int i = 0; i < 10; ++i)
        round();
    const int afterWarmUp = rig.preview->CreatedStairsCount();
    for (int i = 0; i < 40; ++i)
        round();
    EXPECT_EQ(rig.preview->CreatedStairsCount(), afterWarmUp);
    // 41 pieces shown a round (4 + 12 + 20 + 3 + 2); the pool holds what overlaps, not the sum.
    EXPECT_LT(afterWarmUp, 2 * 41);
    rig.h.StepSeconds(5.0f);
    EXPECT_EQ(rig.preview->HidingStairsCount(), 0);
}

TEST(KeyboardFrames, FormingRefusingAndCancellingWordsAllocatesNothing) {
    Rig rig;
    for (int i = 0; i < 3; ++i) {
        rig.Type("tps");
        rig.Type("st");
        rig.h.StepSeconds(1.0f);
    }
    const std::vector<LetterButton*> path = rig.Path("tps");
    const Vector2 offWheel = Rig::Centre(path[0]) + Vector2(300, 300);
    AllocationCounter::Scope allocations;
    rig.Press(path[0]);
    rig.SlideTo(path[1]);
    rig.SlideTo(path[2]);
    rig.SlideTo(offWheel); // the line's end follows the finger
    rig.Release();         // refused
    rig.h.StepSeconds(1.0f);
    rig.Press(path[1]);
    rig.SlideTo(path[2]);
    rig.Release(); // cancelled
    rig.h.Step(5);
    EXPECT_EQ(allocations.Allocations(), 0u);
    EXPECT_EQ(rig.checker->CheckedWord(), "tps");
}

} // namespace
