/*
 * Tests how a finished race is kept for replay: the race keys, the run recorded as timed stair
 * counts, and the store that writes runs to a file and reads them back. RecordedRun builds
 * finished runs from the same frame steps a race takes. The tests hand them to GhostStore::Record
 * and look at what GhostStore::Load gives back, or write the file's text themselves and load that.
 * Where files are involved a Harness is made first, and its log counts the warnings a load leaves.
 */
#include "game/race/GhostRun.h"
#include "game/race/GhostStore.h"
#include "game/race/RaceKey.h"

#include "engine/services/PersistentData.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// A run as a race records it: frame-stepped times (not round numbers) and growing counts.
GhostRun RecordedRun(float finish, int awards = 12) {
    GhostRun run;
    float t = 0.0f;
    int stairs = 0;
    // With the default 12 awards the counts rise by 3, 5 and 7 in turn up to 60, and the last
    // award comes after 1437 frames, at about 23.95 s.
    for (int i = 0; i < awards; ++i) {
        for (int frame = 0; frame < 97 + 13 * (i % 5); ++frame)
            t += 1.0f / 60.0f;
        stairs += 3 + 2 * (i % 3);
        EXPECT_TRUE(run.Add(t, stairs));
    }
    // A finish that is not after the last award, such as the 0 some tests pass, becomes one 1.7 s
    // after it; 40 s stays 40 s.
    EXPECT_TRUE(run.Finish(finish > t ? finish : t + 1.7f));
    return run;
}

std::string ReadData(const std::string& name) {
    // A write may still be under way, so it has to end before the file is read.
    PersistentData::FinishWrites();
    return PersistentData::ReadFile(name).value_or("");
}

} // namespace

TEST(RaceKey, NamesSeedsAndDaysAndKnowsThemBack) {
    EXPECT_EQ(RaceKey::ForSeed(0), "seed-0");
    EXPECT_EQ(RaceKey::ForSeed(4294967295u), "seed-4294967295");
    EXPECT_EQ(RaceKey::ForDaily(2027, 1, 5), "daily-2027-01-05");
    EXPECT_EQ(RaceKey::ForDaily(2028, 2, 29), "daily-2028-02-29");
    // Days that do not exist give an empty key: 2100 is no leap year, as a century not divisible
    // by 400, and year 0 is refused too.
    for (const auto& [y, m, d] :
         {std::tuple{2027, 2, 29}, {2100, 2, 29}, {2027, 13, 1}, {2027, 4, 31}, {0, 1, 1}})
        EXPECT_EQ(RaceKey::ForDaily(y, m, d), "") << y << "-" << m << "-" << d;

    // Only the exact form ForSeed and ForDaily write is a key: 4294967296 is one past the largest
    // 32-bit seed, seed-07 would be a second name for seed 7, and daily-27-01-05xx has the right
    // length but not the right digits.
    const struct {
        const char* key;
        // True for a day, false for a seed, no value for text that is no key.
        std::optional<bool> daily;
    } cases[] = {{"seed-7", false},
                 {"seed-4294967295", false},
                 {"daily-2027-01-05", true},
                 {"daily-2000-02-29", true},
                 {"seed-4294967296", {}},
                 {"seed-07", {}},
                 {"seed-", {}},
                 {"seed-7x", {}},
                 {"daily-2027-02-30", {}},
                 {"daily-2027-1-05", {}},
                 {"daily-27-01-05xx", {}},
                 {"", {}},
                 {"Seed-7", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(RaceKey::IsDaily(c.key), c.daily) << c.key;
}

TEST(GhostRun, ReplaysTheRecordedStairsAtTheRecordedTimesAfterASaveAndALoad) {
    Harness h;
    const GhostRun run = RecordedRun(0.0f);
    GhostStore store;
    ASSERT_TRUE(store.Record("seed-7", run));

    const GhostStore loaded = GhostStore::Load();
    const GhostRun* ghost = loaded.Find("seed-7");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(*ghost, run) << ReadData(GhostStore::FILE_NAME);
    int before = 0;
    for (const GhostRun::Sample& s : run.Samples()) {
        // An award counts from its own time on, that exact time included; half a frame (1/120 s)
        // earlier it does not.
        EXPECT_EQ(ghost->StairsAt(s.seconds), s.stairs) << "at " << s.seconds;
        // The frame before an award still shows the count before it.
        EXPECT_EQ(ghost->StairsAt(s.seconds - 1.0f / 120.0f), before) << "before " << s.seconds;
        before = s.stairs;
    }
    EXPECT_EQ(ghost->StairsAt(-1.0f), 0);
    EXPECT_EQ(ghost->StairsAt(1e6f), run.Samples().back().stairs);
    EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

TEST(GhostRun, KeepsOnlyAwardsThatMoveForward) {
    GhostRun run;
    EXPECT_TRUE(run.Add(1.0f, 4));
    EXPECT_FALSE(run.Add(0.5f, 8)) << "back in time";
    EXPECT_FALSE(run.Add(2.0f, 4)) << "no new stair";
    EXPECT_FALSE(run.Add(std::numeric_limits<float>::quiet_NaN(), 9));
    // An equal time is allowed where an earlier one is not; StairsAt(1.0) then gives the later
    // count, 8, not 4.
    EXPECT_TRUE(run.Add(1.0f, 8)) << "two awards in one frame";
    // The refused finish leaves the run open, so the one at 3 s is still taken.
    EXPECT_FALSE(run.Finish(0.9f)) << "a finish before the last award";
    EXPECT_TRUE(run.Finish(3.0f));
    EXPECT_EQ(run.StairsAt(1.0f), 8);
}

TEST(GhostStore, KeepsTheFasterRunAndTheRaceLastFinished) {
    Harness h;
    GhostStore store;
    EXPECT_TRUE(store.Record("seed-3", RecordedRun(40.0f)));
    EXPECT_FALSE(store.Record("seed-3", RecordedRun(45.0f))) << "slower";
    EXPECT_EQ(GhostStore::Load().Find("seed-3")->FinishSeconds(), 40.0f);
    EXPECT_TRUE(store.Record("seed-3", RecordedRun(38.5f)));
    EXPECT_EQ(GhostStore::Load().Find("seed-3")->FinishSeconds(), 38.5f);
    GhostRun unfinished;
    unfinished.Add(1.0f, 3);
    EXPECT_FALSE(store.Record("seed-4", unfinished));
    EXPECT_FALSE(store.Record("not-a-key", RecordedRun(40.0f)));
    // Neither the run without a finish nor the key that names no race added an entry, which leaves
    // seed-3 alone.
    EXPECT_EQ(GhostStore::Load().Entries().size(), 1u);
}

// 60 seeds and 410 days finished, one seed finished again along the way: the file keeps the 50
// seeds finished last and the 400 latest days, also when read back.
TEST(GhostStore, StaysBoundedToTheLastSeedsAndDays) {
    Harness h;
    GhostStore store;
    const GhostRun run = RecordedRun(0.0f, 3);
    // By last finish the seeds stand as 1, 3 to 30, 2, 31 to 60. Dropping the ten oldest takes 1
    // and 3 to 11, so 12 is the oldest left.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        store.Record(RaceKey::ForSeed(seed), run);
        if (seed == 30) store.Record(RaceKey::ForSeed(2), run); // seed 2 is recent again
    }
    // Days out of order: the earliest are dropped, not the first recorded.
    for (int i = 409; i >= 0; --i)
        store.Record(RaceKey::ForDaily(2026 + i / 336, 1 + (i / 28) % 12, 1 + i % 28), run);
    // The dates use 28 days a month, 336 a year, so a larger i is a later day that exists. Days i
    // = 0 to 9 fall away; i = 409 is year 2026 + 1, month 1 + 14 % 12 = 3, day 1 + 17 = 18.
    for (const GhostStore& s : {store, GhostStore::Load()}) {
        EXPECT_EQ(s.SeedCount(), GhostStore::MAX_SEEDS);
        EXPECT_EQ(s.DayCount(), GhostStore::MAX_DAYS);
        EXPECT_NE(s.Find("seed-2"), nullptr);
        EXPECT_EQ(s.Find("seed-1"), nullptr);
        EXPECT_EQ(s.Find("seed-11"), nullptr);
        EXPECT_NE(s.Find("seed-12"), nullptr);
        EXPECT_NE(s.Find("seed-60"), nullptr);
        EXPECT_EQ(s.Find(RaceKey::ForDaily(2026, 1, 1)), nullptr);
        EXPECT_NE(s.Find(RaceKey::ForDaily(2027, 3, 18)), nullptr); // the latest, i = 409
    }
}

// Each damaged file is set aside whole with one warning; the lines that read stay ghosts and the
// file is written back without the others.
TEST(GhostStore, ADamagedFileIsSetAsideWithOneWarning) {
    // A line holds the key, the finish time, one more number and then the awards as
    // seconds:stairs.
    const std::string good = "seed-5 30.5 4 1.25:3 2.5:8\n";
    const struct {
        const char* name;
        // A std::string, because the first case starts with a zero byte that would end a C string.
        std::string text;
    } cases[] = {
        {"binary garbage", std::string("\x00\xff\x13garbage\n\x7f", 13)},
        {"not a race key", good + "seed-x 30 5 1:3\n"},
        {"no finish time", good + "seed-6 -3 5 1:3\n"},
        {"awards out of order", good + "seed-6 30 5 2:3 1:8\n"},
        {"a count that falls", good + "seed-6 30 5 1:8 2:3\n"},
        {"a finish before the last award", good + "seed-6 1.5 5 1:3 2:8\n"},
        {"a second line for one race", good + good},
        {"a line cut short", good + "seed-6 30 5 1:3 2:\n"},
        {"an award past int", good + "seed-6 30 5 1:99999999999\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        ASSERT_TRUE(PersistentData::WriteFileAtomically(GhostStore::FILE_NAME, c.text));
        const GhostStore store = GhostStore::Load();
        EXPECT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
        EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
        EXPECT_EQ(ReadData(GhostStore::SET_ASIDE_NAME), c.text);
        // Only the binary case does not start with the good line. In the others seed-5 must
        // outlive the bad line after it, even one that repeats its key.
        const bool goodFirst = c.text.rfind(good, 0) == 0;
        ASSERT_EQ(store.Find("seed-5") != nullptr, goodFirst);
        if (goodFirst) {
            EXPECT_EQ(store.Find("seed-5")->StairsAt(2.5f), 8);
        }
        // Read again, the file written back is clean.
        const GhostStore again = GhostStore::Load();
        // The log is still the same one, so a count of 1 means the second load added no warning.
        EXPECT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
        EXPECT_EQ(again.Entries().size(), goodFirst ? 1u : 0u);
    }
}

// A file far past the bounds (written by another build, or by hand) is cut to them when read,
// keeping the seeds played last and the latest days, in one pass.
TEST(GhostStore, AFileFarPastTheBoundsIsCutWhenRead) {
    Harness h;
    std::string text;
    for (int i = 1; i <= 20000; ++i) {
        text += "seed-" + std::to_string(i) + " 9 " + std::to_string(i) + " 1:3\n";
        text += RaceKey::ForDaily(2000 + i / 336, 1 + (i / 28) % 12, 1 + i % 28) + " 9 1 1:3\n";
    }
    ASSERT_TRUE(PersistentData::WriteFileAtomically(GhostStore::FILE_NAME, text));
    const GhostStore store = GhostStore::Load();
    EXPECT_EQ(store.SeedCount(), GhostStore::MAX_SEEDS);
    EXPECT_EQ(store.DayCount(), GhostStore::MAX_DAYS);
    EXPECT_NE(store.Find("seed-20000"), nullptr);
    EXPECT_NE(store.Find("seed-19951"), nullptr);
    EXPECT_EQ(store.Find("seed-19950"), nullptr);
    EXPECT_NE(store.Find(RaceKey::ForDaily(2059, 7, 9)), nullptr); // i = 20000
    // Too many lines are not damage, so the cut leaves no warning.
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 0) << h.log().Dump();
}
