/*
 * Tests how a staircase turns awards into stairs: it cuts an award at the finish count, places the
 * pieces one offset apart, staggers their showing and takes them back on Clear. The fixture loads
 * one staircase built from recording pieces, which remember when they showed, and counts the
 * completed and cleared events. The later suites cover filling the pool over several frames, two
 * staircases sharing that work, and a staircase with no template. The finish count is static, so a
 * value has to be set before the staircase that relies on it starts.
 */
#include "game/stairs/Staircase.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Object.h"
#include "engine/testing/Harness.h"
#include "tests/game/stairs/StairsTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Engine::GameObject;
using Engine::Vector3;

namespace {

// These two must match the numbers in the scene text that SetUp loads. Quarters and halves are
// exact in binary, so positions built by repeated adding can be compared for equality.
const Vector3 ORIGIN(2, 0, 0);
const Vector3 OFFSET(0, 0.25f, 0.5f);

class StaircaseTest : public ::testing::Test {
protected:
    // The handlers are attached before the first frame runs, so no event from that frame is
    // missed. Tests therefore begin with a staircase that has already started.
    void SetUp() override {
        StairsTestKit::Prepare();
        FinishLine::MaxStairsCount = 30;
        h.LoadSceneText(
            StairsTestKit::Scene(StairsTestKit::StaircaseObject("stairs", "[2, 0, 0]", "[0, 0.25, 0.5]")));
        staircase = GameObject::Find("stairs")->GetComponent<Staircase>();
        staircase->OnStaircaseCompleted.Subscribe([this] { ++completions; });
        staircase->OnStaircaseCleared.Subscribe([this] { ++clears; });
        h.Step();
    }

    // Every piece made so far, lent or not, in the order the pool made them.
    static std::vector<RecordingStair*> Pieces() {
        // The true argument includes switched-off objects, without which pieces waiting in the
        // pool would be left out.
        return Engine::Object::FindObjectsOfType<RecordingStair>(true);
    }

    // A piece is switched on while lent and off once handed back, so counting the active ones
    // gives the number in use, shown or still waiting.
    static int LentPieces() {
        int lent = 0;
        for (RecordingStair* piece : Pieces())
            lent += piece->gameObject().activeSelf() ? 1 : 0;
        return lent;
    }

    // The position of the k-th stair, reached by adding the offset once per stair as the staircase does.
    static Vector3 StairAt(int k) {
        // Stairs count from 0, so StairAt(k) is also the top after k stairs, the place where the
        // next one goes. Seven stairs fill 0 to 6 and leave the top at (2, 1.75, 3.5).
        Vector3 p = ORIGIN;
        for (int i = 0; i < k; ++i)
            p += OFFSET;
        return p;
    }

    Engine::Harness h;
    Staircase* staircase = nullptr;
    int completions = 0;
    int clears = 0;
};

TEST_F(StaircaseTest, StartsEmptyAtItsOwnPosition) {
    EXPECT_EQ(staircase->StairsCount(), 0);
    EXPECT_EQ(staircase->TopStairPosition(), ORIGIN);
    EXPECT_FALSE(staircase->Completed());
    EXPECT_EQ(staircase->StairsOffset(), OFFSET);
    EXPECT_FLOAT_EQ(staircase->StairSpawnDeltaSeconds(), 0.2f);
    EXPECT_TRUE(Pieces().empty()) << "the template itself is not a scene piece";
}

TEST_F(StaircaseTest, AwardsAreCutAtTheFinishCount) {
    struct Case {
        int maxStairs, before, award;
        int after;
        bool completed;
    };
    const Case cases[] = {
        {30, 27, 8, 30, true},  // cut to the 3 stairs left
        {30, 27, 3, 30, true},  // lands exactly on the count
        {30, 27, 2, 29, false}, // one short
        {10, 0, 12, 10, true},  // the count of a scene without a finish line
        {30, 5, 0, 5, false},   // nothing awarded
        {30, 5, -3, 5, false},  // a negative award takes nothing away
        {4, 5, 2, 5, false},    // a count lowered below the stairs held takes nothing away either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxStairs << ", " << c.before << " + " << c.award);
        staircase->Clear();
        completions = 0;
        // The high limit lets the starting stairs in uncut, which the last row needs: it must hold
        // 5 stairs before the count drops to 4. The row's own limit comes into force only for the
        // award under test.
        FinishLine::MaxStairsCount = 1000;
        if (c.before > 0) staircase->AddStairs(c.before, false);
        FinishLine::MaxStairsCount = c.maxStairs;
        // In the last row 4 - 5 leaves -1 stairs to go. That must neither remove a stair nor count
        // as reaching the finish.
        staircase->AddStairs(c.award, true);
        EXPECT_EQ(staircase->StairsCount(), c.after);
        EXPECT_EQ(staircase->TopStairPosition(), StairAt(c.after));
        EXPECT_EQ(staircase->Completed(), c.completed);
        EXPECT_EQ(completions, c.completed ? 1 : 0);
        EXPECT_EQ(LentPieces(), std::max(c.before, c.after));
    }
}

TEST_F(StaircaseTest, CompletionIsRaisedOnceBeforeTheLastStairsArePlaced) {
    staircase->AddStairs(27, true);
    // Starting at -1 shows whether the handler ran at all, as no real count is negative.
    int countSeen = -1, piecesSeen = -1;
    Vector3 topSeen;
    // The handler runs inside AddStairs and copies what it sees there: still 27 stairs, although
    // the award of 8 has already been cut to 3 and will complete the staircase.
    staircase->OnStaircaseCompleted.Subscribe([&] {
        countSeen = staircase->StairsCount();
        topSeen = staircase->TopStairPosition();
        piecesSeen = staircase->CreatedStairsCount();
    });

    staircase->AddStairs(8, true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(countSeen, 27);
    EXPECT_EQ(topSeen, StairAt(27));
    EXPECT_EQ(piecesSeen, 27);
    EXPECT_EQ(staircase->CreatedStairsCount(), 30);

    // A completed staircase takes nothing more and raises nothing.
    staircase->AddStairs(1, true);
    staircase->AddStairs(50, false);
    h.Step(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(staircase->StairsCount(), 30);
    EXPECT_EQ(staircase->TopStairPosition(), StairAt(30));
    EXPECT_EQ(staircase->CreatedStairsCount(), 30);
}

TEST_F(StaircaseTest, AnAwardPlacesEveryPieceAtOnceAndStaggersTheirShowing) {
    staircase->AddStairs(2, false);
    h.Step(2);

    staircase->AddStairs(5, true);
    EXPECT_EQ(staircase->TopStairPosition(), StairAt(7)) << "the top moves before any new piece shows";
    // Nothing has been handed back yet, so the order of making is also the order of stairs: pieces
    // 0 and 1 come from the first award, 2 to 6 from the second.
    const std::vector<RecordingStair*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 7u);
    float delay = 0.0f;
    for (int k = 2; k < 7; ++k) {
        SCOPED_TRACE(k);
        RecordingStair* piece = pieces[static_cast<std::size_t>(k)];
        EXPECT_EQ(piece->transform().position(), StairAt(k));
        EXPECT_EQ(piece->transform().parent(), nullptr);
        EXPECT_TRUE(piece->gameObject().activeSelf());
        EXPECT_FALSE(piece->Shown()) << "hidden while it waits";
        EXPECT_TRUE(piece->Spawning());
        EXPECT_FLOAT_EQ(piece->Delay(), delay);
        // The exact comparison asks for a running sum. Multiplying 0.2 by the piece's index could
        // differ in the last bit and shift a piece by a frame.
        EXPECT_EQ(piece->Delay(), delay) << "summed in single precision";
        delay += 0.2f;
    }
    EXPECT_NEAR(pieces[6]->Delay(), 0.8f, 1e-6f);

    // 0.05 s frames: each piece shows at the first frame whose earlier frames add up to its delay.
    const int awardFrame = Engine::Time::frameCount();
    // Twenty frames of 0.05 s make one second, past the longest delay of 0.8 s.
    h.StepWith(0.05f, 20);
    for (int k = 2; k < 7; ++k) {
        SCOPED_TRACE(k);
        RecordingStair* piece = pieces[static_cast<std::size_t>(k)];
        // Adds up frame times in single precision as the wait does, so rounding falls the same way
        // on both sides. A delay of 0 gives frame 1; 0.8 takes sixteen additions and gives frame
        // 17.
        int frames = 1;
        for (float counted = 0.0f; counted < piece->Delay(); counted += 0.05f)
            ++frames;
        EXPECT_EQ(piece->spawns, 1);
        EXPECT_TRUE(piece->Shown());
        EXPECT_EQ(piece->spawnFrame - awardFrame, frames);
    }
    EXPECT_EQ(pieces[2]->spawnFrame, awardFrame + 1);
    EXPECT_EQ(pieces[6]->spawnFrame, awardFrame + 17);
}

TEST_F(StaircaseTest, WithoutDelayEveryPieceShowsAtItsFirstFrame) {
    staircase->AddStairs(4, false);
    const int awardFrame = Engine::Time::frameCount();
    // With the delay turned off all four pieces get zero, so a single frame is enough to show
    // them.
    for (RecordingStair* piece : Pieces())
        EXPECT_EQ(piece->Delay(), 0.0f);
    h.Step();
    for (RecordingStair* piece : Pieces()) {
        EXPECT_EQ(piece->spawnFrame, awardFrame + 1);
        EXPECT_TRUE(piece->Shown());
    }
}

TEST_F(StaircaseTest, TwoAwardsInOneFrameRunSideBySide) {
    staircase->AddStairs(3, true);
    staircase->AddStairs(2, true);
    const std::vector<RecordingStair*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 5u);
    // Each award starts its own delays from zero, while the positions carry on from the first
    // award: the fourth piece stands on stair 3 but shows together with the first.
    const float delays[] = {0.0f, 0.2f, 0.4f, 0.0f, 0.2f};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pieces[static_cast<std::size_t>(k)]->transform().position(), StairAt(k));
        EXPECT_FLOAT_EQ(pieces[static_cast<std::size_t>(k)]->Delay(), delays[k]);
    }
    h.Step();
    EXPECT_TRUE(pieces[0]->Shown());
    EXPECT_TRUE(pieces[3]->Shown()) << "the second award's first piece does not wait for the first award";
    EXPECT_FALSE(pieces[1]->Shown());
}

TEST_F(StaircaseTest, ClearHandsEveryPieceBackAndRestartsFromTheStaircasePosition) {
    staircase->AddStairs(30, true);
    ASSERT_TRUE(staircase->Completed());
    // After three frames most of the 30 pieces are still waiting for their turn, so Clear has to
    // take back hidden pieces as well as shown ones.
    h.Step(3);

    int countSeen = -1;
    staircase->OnStaircaseCleared.Subscribe([&] { countSeen = staircase->StairsCount(); });
    staircase->Clear();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(countSeen, 0) << "handlers see the restarted staircase";
    EXPECT_FALSE(staircase->Completed());
    EXPECT_EQ(staircase->StairsCount(), 0);
    EXPECT_EQ(staircase->TopStairPosition(), ORIGIN);
    for (RecordingStair* piece : Pieces())
        EXPECT_FALSE(piece->gameObject().activeSelf());

    // It grows again from the bottom with the pieces it already has, and completes again.
    staircase->AddStairs(4, false);
    EXPECT_EQ(staircase->StairsCount(), 4);
    EXPECT_EQ(staircase->TopStairPosition(), StairAt(4));
    // This counts pieces ever made, not pieces in use, so it stays at 30 while only four are lent.
    EXPECT_EQ(staircase->CreatedStairsCount(), 30);
    int lent = 0;
    for (RecordingStair* piece : Pieces()) {
        if (!piece->gameObject().activeSelf()) continue;
        // The counter moves on only for active pieces, so this also checks that the pool lends
        // them out again in the order they were made.
        EXPECT_EQ(piece->transform().position(), StairAt(lent));
        ++lent;
    }
    EXPECT_EQ(lent, 4);
    // With 4 stairs held, the award of 40 is cut to 26. Clear has reset the completed state, so
    // the event is raised a second time.
    staircase->AddStairs(40, true);
    EXPECT_TRUE(staircase->Completed());
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(staircase->CreatedStairsCount(), 30);
}

// A staircase makes its pieces from Start on, a batch a frame, and then lends them through the
// race and copies none; the idle copies wait switched off, out of the frame. An award or a Clear
// while the pool fills finds it whole, and the filling still stops at the finish count.
TEST(StaircaseWarmUp, MakesTheFinishCountABatchAFrameCappedAtItsLimit) {
    struct Case {
        int finish;
        bool awardWhileFilling, clearWhileFilling;
    };
    // The cases are a count below the limit, one above it, and two where an award, or an award
    // followed by a Clear, arrives while the pool is still filling.
    for (const Case c : {Case{30, false, false}, Case{Staircase::WARM_UP_LIMIT + 5, false, false},
                         Case{100, true, false}, Case{100, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.finish << (c.awardWhileFilling ? " award" : "")
                                        << (c.clearWhileFilling ? " clear" : ""));
        Engine::Harness h;
        StairsTestKit::Prepare();
        FinishLine::MaxStairsCount = c.finish;
        h.LoadSceneText(StairsTestKit::Scene(
            R"({"id": "stairs", "name": "stairs", "components": [{"type": "Staircase", "_stairPrefab": {"asset": ")" +
            std::string(StairsTestKit::RECORDING_STAIR_PREFAB) +
            R"(", "component": "RecordingStair"}, "_warmUpPool": true}]})"));
        auto* staircase = GameObject::Find("stairs")->GetComponent<Staircase>();
        EXPECT_EQ(staircase->CreatedStairsCount(), 0) << "the finish line may wake after the staircase";
        h.Step();
        // The pool is filled up to the finish count but never beyond the warm-up limit.
        const int made = std::min(c.finish, Staircase::WARM_UP_LIMIT);
        EXPECT_EQ(staircase->CreatedStairsCount(), std::min(made, 1 + Staircase::WARM_UP_PER_FRAME))
            << "the first piece at Start and a frame's share";
        if (c.awardWhileFilling) staircase->AddStairs(3, false);
        if (c.clearWhileFilling) staircase->Clear();
        // Made a share a frame, then handed back a batch a frame.
        const int making = (made - 1 + Staircase::WARM_UP_PER_FRAME - 1) / Staircase::WARM_UP_PER_FRAME;
        // One frame of making has already run, hence the minus one. If a frame's share were 8, a
        // pool of 30 would have 29 to make after the first piece, which rounds up to 4 frames, so
        // 3 more.
        h.Step(making - 1);
        EXPECT_EQ(staircase->CreatedStairsCount(), made);
        // Handing back takes the number of batches rounded up, and one further frame is allowed.
        h.Step((made + Staircase::WARM_UP_BATCH - 1) / Staircase::WARM_UP_BATCH + 1);
        EXPECT_EQ(staircase->CreatedStairsCount(), made);
        // Three stairs remain lent only if the award was not followed by a Clear. They are added
        // to the 12 lent below.
        const int before = c.awardWhileFilling && !c.clearWhileFilling ? 3 : 0;
        // With nothing lent, neither the staircase nor its idle pieces may still be on the update
        // list, where they would cost time on every frame.
        if (before == 0) {
            EXPECT_EQ(Engine::Lifecycle::UpdateListSize(), 0u);
        }
        staircase->AddStairs(12, false);
        h.Step();
        EXPECT_EQ(staircase->CreatedStairsCount(), made) << "lent, not copied";
        int lent = 0;
        for (RecordingStair* piece : Engine::Object::FindObjectsOfType<RecordingStair>(true))
            lent += piece->gameObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(lent, before + 12);
    }
}

// Two staircases "a" and "b" that fill their pools ahead, a piece recording its making.
void LoadTwoWarmingStaircases(Engine::Harness& h) {
    // The shared tail begins with the quote that closes the name, so each object's opening text
    // stops right after the letter a or b.
    const std::string staircase = R"(", "components": [{"type": "Staircase", "_stairPrefab": {"asset": ")" +
                                  std::string(StairsTestKit::RECORDING_STAIR_PREFAB) +
                                  R"(", "component": "RecordingStair"}, "_warmUpPool": true}]})";
    h.LoadSceneText(StairsTestKit::Scene(R"({"id": "a", "name": "a)" + staircase +
                                         R"(, {"id": "b", "name": "b)" + staircase));
}

// Staircases make their pieces in turn, so each piece is made in the order it was when every
// staircase made all of its own at Start (the same instance ids, the same sparks), and one
// frame's share is shared.
TEST(StaircaseWarmUp, StaircasesTakeTurnsSoPiecesAreMadeInTheirStartOrder) {
    Engine::Harness h;
    StairsTestKit::Prepare();
    // The five extra pieces make a's work spill into a second frame. After its first piece and one
    // full share, a has 4 left to make, so b receives the rest of that frame's share.
    FinishLine::MaxStairsCount = Staircase::WARM_UP_PER_FRAME + 5;
    LoadTwoWarmingStaircases(h);
    auto* a = GameObject::Find("a")->GetComponent<Staircase>();
    auto* b = GameObject::Find("b")->GetComponent<Staircase>();
    h.Step();
    EXPECT_EQ(a->CreatedStairsCount(), 1 + Staircase::WARM_UP_PER_FRAME);
    EXPECT_EQ(b->CreatedStairsCount(), 1) << "b makes its first piece at Start, then waits for a";
    h.Step();
    EXPECT_EQ(a->CreatedStairsCount(), FinishLine::MaxStairsCount);
    EXPECT_EQ(b->CreatedStairsCount(), 1 + Staircase::WARM_UP_PER_FRAME - 4)
        << "the rest of the frame's share";
    h.Step(20);
    EXPECT_EQ(b->CreatedStairsCount(), FinishLine::MaxStairsCount);
    EXPECT_EQ(a->CreatedStairsCount(), FinishLine::MaxStairsCount) << "made once, not again";
    for (RecordingStair* piece : Engine::Object::FindObjectsOfType<RecordingStair>(true))
        EXPECT_FALSE(piece->gameObject().activeSelf()) << "every piece handed back";
}

// A staircase switched off while it makes its pieces leaves the line: the next one goes on.
TEST(StaircaseWarmUp, AStaircaseSwitchedOffMidwayHoldsUpNoOther) {
    Engine::Harness h;
    StairsTestKit::Prepare();
    // With three shares to make, a would still need 2 * WARM_UP_PER_FRAME - 1 pieces after the
    // first frame, enough to use up the whole next one. If b gets that full share, a has really
    // left the line.
    FinishLine::MaxStairsCount = 3 * Staircase::WARM_UP_PER_FRAME;
    LoadTwoWarmingStaircases(h);
    auto* a = GameObject::Find("a")->GetComponent<Staircase>();
    auto* b = GameObject::Find("b")->GetComponent<Staircase>();
    h.Step();
    ASSERT_EQ(b->CreatedStairsCount(), 1);
    a->SetEnabled(false);
    h.Step();
    EXPECT_EQ(b->CreatedStairsCount(), 1 + Staircase::WARM_UP_PER_FRAME);
    // At this point b needs just two more frames of making, so ten are plenty.
    h.Step(10);
    EXPECT_EQ(b->CreatedStairsCount(), FinishLine::MaxStairsCount);
}

TEST(StaircaseWithoutTemplate, CountsItsStairsAndSaysItHasNothingToShow) {
    Engine::Harness h;
    StairsTestKit::Prepare();
    FinishLine::MaxStairsCount = 10;
    h.LoadSceneText(R"({"objects": [{"id": "s", "name": "Bare", "components": [
        {"type": "Staircase", "_stairsOffset": [0, 1, 1]}]}]})");
    auto* staircase = GameObject::Find("Bare")->GetComponent<Staircase>();
    EXPECT_EQ(h.log().Count(Engine::LogLevel::Error,
                            "Staircase \"Bare\" has no stair template; its stairs will not show"),
              1)
        << h.log().Dump();
    // Count, top and completion do not depend on having pieces. The award of 12 is still cut to
    // 10, and ten offsets of (0, 1, 1) put the top at (0, 10, 10), while no piece is made.
    staircase->AddStairs(12, true);
    h.Step();
    EXPECT_EQ(staircase->StairsCount(), 10);
    EXPECT_EQ(staircase->TopStairPosition(), Vector3(0, 10, 10));
    EXPECT_TRUE(staircase->Completed());
    EXPECT_EQ(staircase->CreatedStairsCount(), 0);
}

} // namespace
