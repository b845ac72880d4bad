// Which race is played: fresh seeds differ, a seed replays its race, the daily seed is fixed.
#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/keyboard/LetterButton.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/race/CalendarDay.h"
#include "game/race/DemoManager.h"
#include "game/race/RaceSeed.h"
#include "game/stairs/Staircase.h"
#include "game/words/WordChecker.h"

#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Returns a value, so it cannot use ASSERT. A bad text fails the test through EXPECT, and day 0 is
// handed back so that the caller can go on.
CalendarDay Day(const char* text) {
    std::string problem;
    const std::optional<CalendarDay> day = CalendarDay::Parse(text, problem);
    EXPECT_TRUE(day) << problem;
    return day.value_or(CalendarDay::FromDayNumber(0));
}

// The wheel as the player first sees it: its letters in their places.
std::string Wheel() {
    // The letters are not sorted: the same letters in other places count as another wheel. With no
    // keyboard in the scene the result is empty.
    std::string letters;
    if (auto* keyboard = Object::FindObjectOfType<RadialKeyboard>())
        for (const LetterButton* b : keyboard->ActiveLetterButtons())
            letters += b->Letter();
    return letters;
}

// The refused dates cover the calendar and the format. 2000 is a leap year because 400 divides it,
// while 2100 is not; 1969-12-31 lies before day 0. Missing zeros, other separators, extra
// characters and a sign before a digit are refused too, each with a problem text.
TEST(CalendarDay, ParseTakesRealDaysOnlyAndWritesThemBack) {
    struct Case {
        const char* text;
        bool ok;
    } const cases[] = {
        {"2027-01-05", true},  {"2028-02-29", true},  {"2000-02-29", true},   {"1970-01-01", true},
        {"9999-12-31", true},  {"2027-02-29", false}, {"2100-02-29", false},  {"2027-04-31", false},
        {"2027-00-10", false}, {"2027-13-01", false}, {"2027-01-00", false},  {"1969-12-31", false},
        {"2027-1-5", false},   {"2027/01/05", false}, {" 2027-01-05", false}, {"2027-01-05x", false},
        {"", false},           {"20270105", false},   {"2027-01-+5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        const std::optional<CalendarDay> day = CalendarDay::Parse(c.text, problem);
        ASSERT_EQ(day.has_value(), c.ok) << problem;
        if (c.ok)
            EXPECT_EQ(day->ToString(), c.text);
        else
            EXPECT_FALSE(problem.empty());
    }
    // Steps back over the end of February in a common and in a leap year, then over a year's end.
    EXPECT_EQ(Day("2027-03-01").Previous().ToString(), "2027-02-28");
    EXPECT_EQ(Day("2028-03-01").Previous().ToString(), "2028-02-29");
    EXPECT_EQ(Day("2027-01-01").Previous().ToString(), "2026-12-31");
    // Days are counted from 1970-01-01, which is day 0.
    EXPECT_EQ(Day("1970-01-02").DayNumber(), 1);
}

// The page runs the same function (its browser test checks the seed it prints for this day).
TEST(RaceSeed, TheDailySeedOfADayIsFixedAndDaysDiffer) {
    EXPECT_EQ(RaceSeed::DailySeed(Day("2027-01-05")), 1498899764u);
    EXPECT_EQ(RaceSeed::DailySeed(Day("2026-12-31")), 1294366724u);
    std::set<std::uint32_t> seeds;
    // Walks 2027 backwards, both ends included. The year has 365 days, so a set of 365 seeds means
    // that no two days share one.
    for (CalendarDay day = Day("2027-12-31"); day >= Day("2027-01-01"); day = day.Previous())
        seeds.insert(RaceSeed::DailySeed(day));
    EXPECT_EQ(seeds.size(), 365u);
    RaceSeed::UseDaily(Day("2027-01-05"));
    EXPECT_EQ(RaceSeed::Current(), 1498899764u);
    EXPECT_EQ(RaceSeed::Query(), "daily=2027-01-05");
    EXPECT_EQ(RaceSeed::Arguments(), "--daily 2027-01-05");
    // Choosing a fixed seed replaces the daily one completely, so Day() is empty afterwards.
    RaceSeed::UseFixed(77);
    EXPECT_EQ(RaceSeed::Query(), "seed=77");
    EXPECT_FALSE(RaceSeed::Day());
}

// Loads no scene in SetUp, because the kind of seed has to be chosen before the first load. The
// choice is static, so each test makes its own before calling Restart.
class RaceSeedScene : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameTypes(); }

    // Loads the race again as the restart button does and lets it wake.
    void Restart() {
        // The first call of a test finds no manager and loads the scene; later calls go through
        // the manager's own reload.
        if (auto* manager = Object::FindObjectOfType<DemoManager>())
            manager->ReloadCurrentScene();
        else
            h.LoadBuildIndex(0);
        // Two frames, since a reload is carried out at the end of the first and the new objects
        // start in the next.
        h.Step(2);
    }

    Harness h;
};

TEST_F(RaceSeedScene, FreshSeedsGiveDifferentFirstWheelsRaceAfterRace) {
    RaceSeed::UseFresh();
    std::set<std::uint32_t> seeds;
    std::set<std::string> wheels;
    for (int race = 0; race < 20; ++race) {
        Restart();
        seeds.insert(RaceSeed::Current());
        wheels.insert(Wheel());
        ASSERT_EQ(Wheel().size(), 4u);
    }
    EXPECT_EQ(seeds.size(), 20u);
    // Different seeds may still deal the same four letters in the same places, so fewer wheels
    // than seeds are allowed here.
    EXPECT_GE(wheels.size(), 15u);
}

TEST_F(RaceSeedScene, AGivenOrDailySeedStaysForEveryRace) {
    for (const bool daily : {false, true}) {
        SCOPED_TRACE(daily ? "daily" : "given");
        if (daily)
            RaceSeed::UseDaily(Day("2027-01-05"));
        else
            RaceSeed::UseFixed(4242);
        Restart();
        // The first wheel of each kind of seed is the reference for the three restarts after it.
        const std::string first = Wheel();
        for (int race = 0; race < 3; ++race) {
            Restart();
            EXPECT_EQ(Wheel(), first);
        }
    }
}

// The same seed and the same player give the same race: every wheel in its order, every bot's
// stairs at every second.
TEST_F(RaceSeedScene, ASeedReplaysItsRaceExactly) {
    struct Trace {
        std::vector<std::string> wheels;
        std::vector<int> stairs;
    };
    auto play = [&](std::uint32_t seed) {
        // Set before the restart, so that the scene is dealt from this seed.
        RaceSeed::UseFixed(seed);
        Restart();
        RobotPlayer::Settings settings;
        settings.thinkSecondsMin = 0.6f;
        settings.thinkSecondsMax = 1.0f;
        settings.seed = 5;
        RobotPlayer robot(settings);
        Trace trace;
        const float frame = 1.0f / 60.0f;
        auto* manager = Object::FindObjectOfType<DemoManager>();
        for (int i = 0; i < 60 * 40 && !manager->GameOver(); ++i) {
            robot.BeforeFrame(frame);
            h.StepWith(frame);
            const std::string wheel = Wheel();
            // Adds a wheel only when it differs from the last one, which gives the order of wheels
            // and not one entry per frame.
            if (trace.wheels.empty() || trace.wheels.back() != wheel) trace.wheels.push_back(wheel);
            // Every 60 frames of 1/60 s is once per second. The player's staircase is recorded
            // along with the bots'.
            if (i % 60 == 0)
                for (const Staircase* stairs : Object::FindObjectsOfType<Staircase>())
                    trace.stairs.push_back(stairs->StairsCount());
        }
        return trace;
    };
    const Trace first = play(31);
    const Trace again = play(31);
    const Trace other = play(32);
    // Makes sure the race got going: two empty traces would be equal as well.
    ASSERT_GT(first.wheels.size(), 5u);
    EXPECT_EQ(again.wheels, first.wheels);
    EXPECT_EQ(again.stairs, first.stairs);
    // Another seed must change the wheels, or the equal traces above would say nothing about the
    // seed.
    EXPECT_NE(other.wheels, first.wheels);
}

} // namespace
