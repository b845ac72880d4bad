// What races leave in the data folder: the day's daily result (later races that day are
// practice), the stats, and what becomes of damaged files and of two games on one folder.
#include "game/race/CalendarDay.h"
#include "game/race/DailyResults.h"
#include "game/race/PlayerStats.h"
#include "game/race/RaceResults.h"
#include "game/race/RaceStandings.h"

#include "engine/services/PersistentData.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Engine;
using namespace std::string_literals;

namespace {

// A date that fails to parse becomes day number 0 instead of stopping the test, and the reason in
// problem is dropped. A mistyped date here therefore shows up as a wrong day in a later
// expectation, not as a parse error.
CalendarDay Day(const char* text) {
    std::string problem;
    return CalendarDay::Parse(text, problem).value_or(CalendarDay::FromDayNumber(0));
}

// Binary mode keeps each byte as stored, NUL bytes included, so the result can be compared with
// what was written. A file that can't be opened gives an empty string.
std::string ReadFile(const Harness& h, const std::string& name) {
    std::ifstream in(std::filesystem::path(h.dataFolder()) / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder is created first because an ofstream doesn't create directories. The stream is a
// temporary, so it is flushed and closed at the end of its statement, before a test goes on to
// load the file. The whole string is written, past an embedded NUL too.
void WriteFile(const Harness& h, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(h.dataFolder());
    std::ofstream(std::filesystem::path(h.dataFolder()) / name, std::ios::binary) << text;
}

// Record returns whether the race became the day's result, and fills the optional third argument
// with the results as they then stand. The second race is better in place and time, yet both the
// filled-in results and a fresh Load still hold the first one for that day.
TEST(DailyResults, TheFirstRaceOfADayIsItsResultAndLaterOnesArePractice) {
    Harness h;
    const DailyResults::Result first{2, 61.5f, 14, 6, 5};
    const DailyResults::Result better{1, 40.0f, 20, 9, 5};
    DailyResults after;
    EXPECT_TRUE(DailyResults::Record(Day("2027-01-05"), first, &after));
    EXPECT_FALSE(DailyResults::Record(Day("2027-01-05"), better, &after)) << "practice";
    ASSERT_NE(after.Find(Day("2027-01-05")), nullptr);
    EXPECT_EQ(*after.Find(Day("2027-01-05")), first);
    EXPECT_TRUE(DailyResults::Record(Day("2027-01-06"), better)) << "a new day counts";
    const DailyResults loaded = DailyResults::Load();
    EXPECT_EQ(*loaded.Find(Day("2027-01-05")), first);
    EXPECT_EQ(*loaded.Find(Day("2027-01-06")), better);
    const DailyResults::Result unfinished{4, std::nullopt, 3, 1, 3};
    EXPECT_TRUE(DailyResults::Record(Day("2027-01-07"), unfinished));
    EXPECT_EQ(*DailyResults::Load().Find(Day("2027-01-07")), unfinished) << "no time survives the file";
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 0) << h.log().Dump();
}

// The count runs backwards from today, or from yesterday if today has no result. For 2027-01-06 it
// takes the 5th, 4th and 3rd and stops at the missing 2nd, giving 3. Days after the one asked
// about don't count: 2027-01-04 gives 2 although the 5th is recorded.
TEST(DailyResults, DaysInARowEndTodayOrYesterdayAndStopAtAGap) {
    Harness h;
    for (const char* day : {"2027-01-01", "2027-01-03", "2027-01-04", "2027-01-05"})
        DailyResults::Record(Day(day), {1, 50.0f, 10, 4, 5});
    const DailyResults days = DailyResults::Load();
    struct Case {
        const char* today;
        int inRow;
    } const cases[] = {
        {"2027-01-05", 3}, // the 3rd to the 5th
        {"2027-01-06", 3}, // today not played yet: the run is still alive
        {"2027-01-07", 0}, // a day missed
        {"2027-01-04", 2}, {"2027-01-02", 1}, {"2026-12-31", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(days.DaysInRow(Day(c.today)), c.inRow) << c.today;
    // All recorded days count here, on either side of the gap.
    EXPECT_EQ(days.DaysPlayed(), 4u);
}

// The file starts with MAX_DAYS + 30 days, and the loop leaves day one past the last of them.
// Recording that day makes MAX_DAYS + 31, so the oldest 31 must go: 2027-01-01 to 2027-01-31, the
// last of which is checked below.
TEST(DailyResults, OnlyTheLastDaysAreKept) {
    Harness h;
    CalendarDay day = Day("2027-01-01");
    std::string text = "{\"days\": {";
    for (std::size_t i = 0; i < DailyResults::MAX_DAYS + 30;
         ++i, day = CalendarDay::FromDayNumber(day.DayNumber() + 1))
        text += (i ? ", \"" : "\"") + day.ToString() +
                "\": {\"place\": 1, \"words\": 1, \"bestStreak\": 1, \"multiplier\": 1}";
    WriteFile(h, DailyResults::FILE_NAME, text + "}}");
    // Loading alone trims nothing; the surplus goes when a race is recorded.
    EXPECT_EQ(DailyResults::Load().DaysPlayed(), DailyResults::MAX_DAYS + 30) << "read as it is";
    ASSERT_TRUE(DailyResults::Record(day, {1, 50.0f, 10, 4, 5}));
    const DailyResults kept = DailyResults::Load();
    EXPECT_EQ(kept.DaysPlayed(), DailyResults::MAX_DAYS);
    EXPECT_EQ(kept.Find(Day("2027-01-31")), nullptr);
    EXPECT_NE(kept.Find(day), nullptr);
    // The recorded day and the 399 before it make 400 days, so this fails if MAX_DAYS is lowered
    // below 400.
    EXPECT_NE(kept.Find(CalendarDay::FromDayNumber(day.DayNumber() - 399)), nullptr);
}

// Each file, damaged in several ways: set aside whole as .bad with one warning, a fresh one in
// its place, and the next record works.
TEST(RaceRecords, ADamagedFileIsSetAsideAndPlayGoesOn) {
    // Some texts are broken for both files, others break a rule of just one of them. The last
    // needs its s suffix, since a plain literal would be cut at the NUL when made into a string,
    // and it must stay last because the check below picks it by position.
    const std::string damaged[] = {
        "{\"days\": {\"2027-01-05\": {\"place\": 1", // cut short
        "\x01\x02\xff garbage",
        "{\"days\": {\"2027-02-30\": {\"place\": 1, \"words\": 1, \"bestStreak\": 1, \"multiplier\": 1}}}",
        "{\"days\": {\"2027-01-05\": {\"place\": 0, \"words\": 1, \"bestStreak\": 1, \"multiplier\": 1}}}",
        "{\"days\": {\"2027-01-05\": {\"place\": 1, \"seconds\": -4, \"words\": 1, \"bestStreak\": 1, "
        "\"multiplier\": 1}}}",
        "[1, 2, 3]",
        "{\"levels\": {\"expert\": {\"races\": 1}}}",
        "{\"levels\": {\"easy\": {\"races\": 1, \"wins\": 5}}}",
        "{\"bestStreak\": -1}",
        "{\"longestWord\": \"a b\"}",
        "{\"dailiesPlayed\": 1.5}",
        "{\"bestStreak\": 1e999}", // beyond double
        "{\"bestStreak\": 1}\0 and what follows"s,
    };
    // What follows a NUL byte is not dropped unseen: the file is damaged, not read up to it.
    std::string nulProblem;
    EXPECT_FALSE(PlayerStats::Parse(damaged[std::size(damaged) - 1], nulProblem).has_value());
    EXPECT_FALSE(DailyResults::Parse("{\"days\": {}}\0"s, nulProblem).has_value());
    for (const std::string& text : damaged) {
        for (const char* file : {DailyResults::FILE_NAME, PlayerStats::FILE_NAME}) {
            SCOPED_TRACE(std::string(file) + ": " + text);
            Harness h;
            WriteFile(h, file, text);
            std::string problem;
            const bool readsAsDaily = DailyResults::Parse(text, problem).has_value();
            const bool readsAsStats = PlayerStats::Parse(text, problem).has_value();
            // A text this file's own parser accepts is no damage to it, so the pair is skipped.
            // The names are compared as strings because comparing two char pointers would compare
            // addresses.
            if (file == std::string(DailyResults::FILE_NAME) ? readsAsDaily : readsAsStats) continue;
            if (file == std::string(DailyResults::FILE_NAME)) {
                EXPECT_EQ(DailyResults::Load().DaysPlayed(), 0u);
                EXPECT_TRUE(DailyResults::Record(Day("2027-01-05"), {1, 50.0f, 10, 4, 5}));
            } else {
                EXPECT_EQ(PlayerStats::Load(), PlayerStats());
                // A default race counts as one race on Normal.
                EXPECT_EQ(PlayerStats::Record({}).At(Difficulty::Level::Normal).races, 1);
            }
            // One warning covers both the Load and the Record above, so the damage isn't reported
            // a second time.
            EXPECT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
            EXPECT_NE(h.log().Dump().find(std::string(file) + ".bad"), std::string::npos) << h.log().Dump();
            EXPECT_EQ(ReadFile(h, std::string(file) + ".bad"), text) << "kept whole";
            EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
        }
    }
}

// Easy gets two races and one win, as its second race was lost. That lost race still sets the best
// streak, 9, and is the one daily counted. "heaps" beats "heap" by a letter.
TEST(PlayerStats, RacesAddUpPerDifficultyWithTheBestStreakAndLongestWord) {
    Harness h;
    PlayerStats::Record({Difficulty::Level::Easy, true, 4, "heap", false});
    PlayerStats::Record({Difficulty::Level::Easy, false, 9, "pea", true});
    PlayerStats::Record({Difficulty::Level::Hard, true, 2, "heaps", false});
    const PlayerStats stats = PlayerStats::Load();
    EXPECT_EQ(stats.At(Difficulty::Level::Easy), (PlayerStats::Level{2, 1}));
    EXPECT_EQ(stats.At(Difficulty::Level::Normal), (PlayerStats::Level{0, 0}));
    EXPECT_EQ(stats.At(Difficulty::Level::Hard), (PlayerStats::Level{1, 1}));
    EXPECT_EQ(stats.bestStreak, 9);
    EXPECT_EQ(stats.longestWord, "heaps");
    EXPECT_EQ(stats.dailiesPlayed, 1);
    std::string problem;
    EXPECT_EQ(PlayerStats::Parse(stats.Serialize(), problem), stats) << problem;
}

// Two games on one folder, each with what it read at its start: the one that writes last
// re-reads first, so neither the other's races nor its better results are lost.
TEST(PlayerStats, TwoGamesOnOneFolderKeepTheBetterResults) {
    // Neither loaded copy is handed to Record, which works from the file. The second game's race
    // therefore lands on top of the first's: three races, two wins, with streak 12 and "heaps"
    // surviving its lower 5 and "pea".
    Harness h;
    PlayerStats::Record({Difficulty::Level::Normal, true, 3, "ape", false});
    const PlayerStats firstGame = PlayerStats::Load();
    const PlayerStats secondGame = PlayerStats::Load();
    EXPECT_EQ(firstGame, secondGame);
    PlayerStats::Record({Difficulty::Level::Normal, true, 12, "heaps", false}); // the first game's race
    const PlayerStats last =
        PlayerStats::Record({Difficulty::Level::Normal, false, 5, "pea", true}); // the second's
    EXPECT_EQ(last.At(Difficulty::Level::Normal), (PlayerStats::Level{3, 2}));
    EXPECT_EQ(last.bestStreak, 12);
    EXPECT_EQ(last.longestWord, "heaps");
    EXPECT_EQ(PlayerStats::Load(), last);

    // A daily: the other game's result of the day stays the day's result.
    EXPECT_TRUE(DailyResults::Record(Day("2027-01-05"), {3, 70.0f, 8, 3, 5}));
    // First place in less time still doesn't replace the third place already stored.
    EXPECT_FALSE(DailyResults::Record(Day("2027-01-05"), {1, 40.0f, 20, 9, 5}));
    EXPECT_EQ(DailyResults::Load().Find(Day("2027-01-05"))->place, 3);
}

// The time is minutes, seconds and tenths: 75.04 s becomes 1:15.0. It is left out for an
// unfinished race. A race without a day is named by its seed, and a single word drops the plural.
TEST(RaceResults, TheShareLineTellsTheRaceInOneLine) {
    struct Case {
        RaceResults::Outcome outcome;
        const char* line;
    } const cases[] = {
        {{Day("2027-01-05"), 1498899764u, false, 1, 52.3f, 18, 9, 5},
         "Word Race daily 2027-01-05: 1st in 0:52.3, 18 words, best streak x5 (9)"},
        {{Day("2027-01-05"), 1498899764u, true, 2, 75.04f, 1, 1, 3},
         "Word Race daily 2027-01-05 (practice): 2nd in 1:15.0, 1 word, best streak x3 (1)"},
        {{std::nullopt, 77u, false, 4, std::nullopt, 0, 0, 1},
         "Word Race seed 77: 4th, 0 words, best streak x1 (0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaceResults::ShareLine(c.outcome), c.line);
    // 11, 12, 13 and 111 take "th" despite their last digit, while 21, 22 and 101 follow it.
    const std::pair<int, const char*> ordinals[] = {{1, "1st"},   {2, "2nd"},     {3, "3rd"},    {4, "4th"},
                                                    {11, "11th"}, {12, "12th"},   {13, "13th"},  {21, "21st"},
                                                    {22, "22nd"}, {101, "101st"}, {111, "111th"}};
    for (const auto& [number, text] : ordinals)
        EXPECT_EQ(RaceStandings::Ordinal(number), text);
}

} // namespace
