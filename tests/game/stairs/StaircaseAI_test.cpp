/*
 * Checks the StaircaseAI component by comparing the stairs it adds, frame by frame, with a second
 * copy of its rule. Load seeds the random generator, saves its state and builds a scene with a
 * Staircase and a StaircaseAI on one object. Run then steps frames and notes the jumps in the
 * stair count, while ExpectedGuesses goes back to the saved state and replays the draws. Both
 * sides must draw the same numbers in the same order, so one draw more on either side puts the
 * later guesses out of step.
 */
#include "game/stairs/StaircaseAI.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/stairs/Staircase.h"
#include "tests/game/stairs/StairsTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::GameObject;
using Engine::Random;

namespace {

struct Guess {
    int frame; // frames after Begin
    int stairs;
};

// The driver's rule written out again, replaying its draws from a saved random state.
std::vector<Guess> ExpectedGuesses(const Random::State& start, float minTime, float maxTime, int maxStreak,
                                   float frameSeconds, int frames) {
    // The generator is global, so its state is put back at the end and the replay leaves no trace
    // in the driver's own draws.
    const Random::State saved = Random::GetState();
    Random::SetState(start);
    float wait = Random::Range(0.5f, 1.0f);
    // The upper bound is left out: a maximum of 4 gives lengths 1 to 3, a maximum of 2 gives only
    // 1.
    int streakLength = Random::Range(1, maxStreak);
    int streak = 0, multiplier = 1;
    float counted = 0.0f;
    std::vector<Guess> guesses;
    for (int frame = 1; frame <= frames; ++frame) {
        // Summed frame by frame in single precision; a product of frame and frameSeconds could
        // round differently and move a guess by a frame.
        counted += frameSeconds;
        if (counted < wait) continue;
        int m = multiplier;
        // The guess that fills the streak adds 4 and leaves the multiplier at 2, so the next
        // streak opens with 8 unless its length is 1.
        if (++streak >= streakLength) {
            streak = 0;
            streakLength = Random::Range(1, maxStreak);
            m = 1;
        }
        multiplier = m + 1;
        guesses.push_back({frame, 4 * m});
        // Set to zero instead of reduced by the wait, so time past the wait is lost.
        counted = 0.0f;
        wait = Random::Range(minTime, maxTime);
    }
    Random::SetState(saved);
    return guesses;
}

class StaircaseAITest : public ::testing::Test {
protected:
    void SetUp() override {
        StairsTestKit::Prepare();
        // Far above what these runs add, so the finish cuts no guess unless a test lowers it.
        FinishLine::MaxStairsCount = 100000;
    }

    void Load(std::uint32_t seed, const std::string& settings = "") {
        h.SeedRandom(seed);
        // Taken after seeding but before the scene loads, so the replay starts ahead of the
        // driver's first draw.
        startState = Random::GetState();
        // The settings are pasted in behind the type name, so a text that is not empty must begin
        // with a comma.
        h.LoadSceneText(StairsTestKit::Scene(StairsTestKit::StaircaseObject(
            "bot", "[0, 0, 0]", "[0, 0.25, 0.5]", R"(, {"type": "StaircaseAI")" + settings + "}")));
        staircase = GameObject::Find("bot")->GetComponent<Staircase>();
        driver = GameObject::Find("bot")->GetComponent<StaircaseAI>();
    }

    // Steps `frames` frames and notes each frame whose step added stairs.
    std::vector<Guess> Run(float frameSeconds, int frames) {
        std::vector<Guess> seen;
        for (int frame = 1; frame <= frames; ++frame) {
            // Guesses are seen only through the count, so one that adds nothing leaves no entry.
            const int before = staircase->StairsCount();
            h.StepWith(frameSeconds, 1);
            if (staircase->StairsCount() != before)
                seen.push_back({frame, staircase->StairsCount() - before});
        }
        return seen;
    }

    Engine::Harness h;
    Random::State startState{};
    Staircase* staircase = nullptr;
    StaircaseAI* driver = nullptr;
};

void ExpectSame(const std::vector<Guess>& seen, const std::vector<Guess>& expected) {
    // A failed ASSERT leaves only this helper, not the calling test; it keeps the loop from
    // reading past the shorter list.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].frame, expected[i].frame) << "guess " << i;
        EXPECT_EQ(seen[i].stairs, expected[i].stairs) << "guess " << i;
    }
}

TEST_F(StaircaseAITest, NothingHappensBeforeBegin) {
    Load(5);
    const Random::State afterWake = Random::GetState();
    h.StepWith(0.5f, 40);
    EXPECT_EQ(staircase->StairsCount(), 0);
    EXPECT_FALSE(driver->Adding());
    const Random::State now = Random::GetState();
    EXPECT_EQ(std::vector<std::uint32_t>(now.s, now.s + 4),
              std::vector<std::uint32_t>(afterWake.s, afterWake.s + 4))
        << "no draws while waiting";

    // Time starts counting at Begin, not at the scene's start.
    driver->Begin();
    // The second Begin must change nothing: a second set of draws would part the run from the
    // single replay.
    driver->Begin();
    ExpectSame(Run(0.05f, 400), ExpectedGuesses(startState, 1.25f, 3.5f, 4, 0.05f, 400));
}

TEST_F(StaircaseAITest, GuessesComeAtDrawnTimesInStreaks) {
    for (std::uint32_t seed : {1u, 99u, 2024u}) {
        SCOPED_TRACE(seed);
        Load(seed);
        driver->Begin();
        const std::vector<Guess> seen = Run(0.05f, 600);
        ExpectSame(seen, ExpectedGuesses(startState, 1.25f, 3.5f, 4, 0.05f, 600));
        ASSERT_GE(seen.size(), 8u);
        // At 0.05 s a frame, 0.5 s is 10 frames and 1 s is 20; the upper limit has one to spare
        // for rounding in the sum. The gaps below follow the same way, 1.25 s being 25 frames and
        // 3.5 s being 70.
        EXPECT_GE(seen[0].frame, 10) << "the first guess 0.5 to 1 s after Begin";
        EXPECT_LE(seen[0].frame, 21);
        for (std::size_t i = 1; i < seen.size(); ++i) {
            const int gap = seen[i].frame - seen[i - 1].frame;
            EXPECT_GE(gap, 25) << i;
            EXPECT_LE(gap, 71) << i;
            EXPECT_LE(seen[i].stairs, 12) << "at most 12 stairs with the default streak";
        }
    }
}

TEST_F(StaircaseAITest, AStreakGrowsByOneMultiplierPerGuessAndEndsWithAFour) {
    // This seed draws a first streak of 3, then 2, then 3.
    Load(18);
    driver->Begin();
    std::vector<int> counts;
    // Eight waits of at most 71 frames fit in this run, so resize only trims and never pads.
    for (const Guess& g : Run(0.05f, 8 * 71))
        counts.push_back(g.stairs);
    counts.resize(8);
    // The lengths 3, 2 and 3 split the row into 4 8 4, then 8 4, then 8 12 4.
    EXPECT_EQ(counts, (std::vector<int>{4, 8, 4, 8, 4, 8, 12, 4}));
}

TEST_F(StaircaseAITest, WithAMaximumStreakOfTwoEveryGuessAddsFour) {
    Load(7, R"(, "_maxCorrectStreak": 2, "_minWordGuessTime": 0.3, "_maxWordGuessTime": 0.4)");
    driver->Begin();
    const std::vector<Guess> seen = Run(0.05f, 200);
    ExpectSame(seen, ExpectedGuesses(startState, 0.3f, 0.4f, 2, 0.05f, 200));
    // With the first guess by frame 21 and gaps of at most 9 frames, the 20th comes by frame 192.
    ASSERT_GE(seen.size(), 20u);
    for (const Guess& g : seen)
        EXPECT_EQ(g.stairs, 4);
}

TEST_F(StaircaseAITest, ALongFrameMakesOneGuessAndDropsTheRest) {
    Engine::Time::SetMaximumDeltaTime(10.0f);
    Load(3);
    driver->Begin();
    // 5 s would cover the first wait of at most 1 s and a second of at most 3.5 s, yet only one
    // guess is made.
    h.StepWith(5.0f, 1);
    EXPECT_EQ(staircase->StairsCount(), 4);
    // The overshoot is lost: the next guess needs at least another 1.25 s.
    h.StepWith(1.2f, 1);
    EXPECT_EQ(staircase->StairsCount(), 4);
}

TEST_F(StaircaseAITest, GuessesPastTheFinishAreCutAndLaterOnesAddNothing) {
    FinishLine::MaxStairsCount = 10;
    Load(18); // 4, 8, 4 ...
    int completions = 0;
    staircase->OnStaircaseCompleted.Subscribe([&] { ++completions; });
    driver->Begin();
    const std::vector<Guess> seen = Run(0.05f, 40 * 20);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].stairs, 6) << "8 cut to the 6 left";
    EXPECT_TRUE(staircase->Completed());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(staircase->CreatedStairsCount(), 10);
}

TEST(StaircaseAIWithoutStaircase, SaysSoAndDoesNotFail) {
    Engine::Harness h;
    StairsTestKit::Prepare();
    h.LoadSceneText(
        R"({"objects": [{"id": "b", "name": "Lonely", "components": [{"type": "StaircaseAI"}]}]})");
    GameObject::Find("Lonely")->GetComponent<StaircaseAI>()->Begin();
    // The component stays in the scene for 5 s, so the count of 1 also shows that the error is not
    // repeated each frame.
    h.StepSeconds(5.0f);
    EXPECT_EQ(
        h.log().Count(Engine::LogLevel::Error, "StaircaseAI \"Lonely\" needs a Staircase on its own object"),
        1);
}

} // namespace
