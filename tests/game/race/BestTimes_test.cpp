/*
 * Checks how best times are parsed, recorded, merged with the file and recovered when the file is
 * damaged or is not a regular one. Record accepts a time only if it beats the one its own object
 * holds, and the save may finish later, so the tests call Load, which waits for saves, or
 * FinishWrites before they rely on the file. The harness provides the data folder, and its log
 * shows whether a problem was reported.
 */
#include "game/race/BestTimes.h"

#include "engine/services/PersistentData.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Engine;

namespace {

// Reads what is on disk at this moment, so callers let pending saves finish first, here through
// Load.
std::string ReadBack(const Harness& h) {
    std::ifstream in(std::filesystem::path(h.dataFolder()) / BestTimes::FILE_NAME);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BestTimes, ParseTakesKnownLevelsWithPositiveTimesAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        // Zero stands for no time at this level. It cannot be confused with a parsed time, because
        // "normal 0" is itself refused.
        float normal;
    };
    const Case cases[] = {
        {"", true, 0},
        {"# comment\n\nnormal 84.25\n", true, 84.25f},
        {"NORMAL 12\r\n", true, 12.0f},
        {"easy 50\nhard 70\n", true, 0},
        {"normal 0\n", false, 0},
        {"normal -3\n", false, 0},
        {"normal nan\n", false, 0},
        {"normal inf\n", false, 0},
        {"normal 12s\n", false, 0},
        {"normal\n", false, 0},
        {"expert 12\n", false, 0},
        {"\x01\x02garbage", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        const std::optional<BestTimes> times = BestTimes::Parse(c.text, problem);
        ASSERT_EQ(times.has_value(), c.ok) << problem;
        if (!c.ok) {
            // A refusal has to say which line it is about, so that the message leads to the place
            // in the file.
            EXPECT_NE(problem.find("line"), std::string::npos);
            continue;
        }
        EXPECT_EQ(times->Best(Difficulty::Level::Normal).value_or(0.0f), c.normal);
    }
}

TEST(BestTimes, RecordsKeepOnlyBetterTimesAndSurviveALoad) {
    Harness h;
    BestTimes times = BestTimes::Load();
    EXPECT_FALSE(times.Best(Difficulty::Level::Hard));
    EXPECT_TRUE(times.Record(Difficulty::Level::Hard, 95.5f));  // the first is a best
    EXPECT_FALSE(times.Record(Difficulty::Level::Hard, 95.5f)); // a tie does not beat it
    EXPECT_FALSE(times.Record(Difficulty::Level::Hard, 120.0f));
    // -1 is smaller than 95.5 and would win a plain comparison; it is refused because a time must
    // be positive.
    EXPECT_FALSE(times.Record(Difficulty::Level::Hard, -1.0f));
    EXPECT_TRUE(times.Record(Difficulty::Level::Hard, 80.25f));
    EXPECT_TRUE(times.Record(Difficulty::Level::Easy, 60.0f));

    const BestTimes again = BestTimes::Load(); // waits for the saves
    // No temporary file may remain in the folder once the saves are done.
    for (const auto& entry : std::filesystem::directory_iterator(h.dataFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    // 80.25 and 60 are exact in binary, so the trip through text can be checked with plain
    // equality.
    EXPECT_EQ(again.Best(Difficulty::Level::Hard), 80.25f);
    EXPECT_EQ(again.Best(Difficulty::Level::Easy), 60.0f);
    EXPECT_FALSE(again.Best(Difficulty::Level::Normal));
    EXPECT_EQ(ReadBack(h), again.Serialize());
    EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BestTimes, ADamagedFileIsSetAsideAndItsGoodLinesKept) {
    Harness h;
    // Only the second line is bad, since "twelve" is no number. The lines on both sides of it must
    // still count, so reading may not stop at the first problem.
    const std::string damaged = "normal 80\nhard twelve\neasy 50\n";
    {
        std::ofstream out(std::filesystem::path(PersistentData::Path()) / BestTimes::FILE_NAME);
        out << damaged;
    }
    BestTimes times = BestTimes::Load();
    EXPECT_EQ(times.Best(Difficulty::Level::Normal), 80.0f);
    EXPECT_EQ(times.Best(Difficulty::Level::Easy), 50.0f);
    EXPECT_FALSE(times.Best(Difficulty::Level::Hard));
    ASSERT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("best_times.txt.bad")) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("line 2")) << h.log().Dump();
    // The file set aside holds the damaged text unchanged, so nothing the player had is lost.
    EXPECT_EQ(ReadFile(std::filesystem::path(h.dataFolder()) / "best_times.txt.bad"), damaged);
    // The next record keeps every level's time, and the file loads without a warning again.
    EXPECT_TRUE(times.Record(Difficulty::Level::Hard, 99.0f));
    const BestTimes again = BestTimes::Load();
    EXPECT_EQ(again.Best(Difficulty::Level::Normal), 80.0f);
    EXPECT_EQ(again.Best(Difficulty::Level::Easy), 50.0f);
    EXPECT_EQ(again.Best(Difficulty::Level::Hard), 99.0f);
    // Still the single warning from the first load: the file written by Record parses without
    // complaint.
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
}

// Two games on one data folder, each loaded before the other's record: the better time of each
// level survives whichever writes last.
TEST(BestTimes, EachRecordIsMergedWithTheFileAsItIsAtTheWrite) {
    Harness h;
    BestTimes first = BestTimes::Load();
    BestTimes second = BestTimes::Load();
    EXPECT_TRUE(first.Record(Difficulty::Level::Normal, 90.0f));
    // Puts the first object's 90 on disk before the second one writes, which fixes the order of
    // the two saves.
    PersistentData::FinishWrites();
    // The second object was loaded while there was no file, so 95 is a best to it although the
    // file says 90. The merge at the write has to keep the 90.
    EXPECT_TRUE(second.Record(Difficulty::Level::Normal, 95.0f)); // its own first best
    EXPECT_TRUE(second.Record(Difficulty::Level::Hard, 70.0f));
    PersistentData::FinishWrites();
    // The first object knows nothing of the 70 for Hard, so writing its own times alone would
    // erase it.
    EXPECT_TRUE(first.Record(Difficulty::Level::Easy, 60.0f));
    const BestTimes merged = BestTimes::Load();
    EXPECT_EQ(merged.Best(Difficulty::Level::Normal), 90.0f);
    EXPECT_EQ(merged.Best(Difficulty::Level::Hard), 70.0f);
    EXPECT_EQ(merged.Best(Difficulty::Level::Easy), 60.0f);
    EXPECT_EQ(ReadBack(h), merged.Serialize());
    EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

// What the data folder holds in the file's place may be anything; the game starts anyway.
TEST(BestTimes, AFileThatIsNotOneIsRefusedByNameAndTheGameStartsWithNone) {
    Harness h;
    // The link leads to a device that yields zero bytes without end, so a load that read up to the
    // end of the file would never return.
    std::filesystem::create_symlink("/dev/zero",
                                    std::filesystem::path(PersistentData::Path()) / BestTimes::FILE_NAME);
    const BestTimes times = BestTimes::Load();
    EXPECT_FALSE(times.Best(Difficulty::Level::Normal));
    ASSERT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("best_times.txt")) << h.log().Dump();
    EXPECT_FALSE(h.log().Contains("race.json")) << h.log().Dump();
}

} // namespace
