#include "engine/services/Analytics.h"
#include "engine/services/PersistentData.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace Engine;

TEST(Analytics, HarnessRecordsCallsInOrder) {
    Harness h;
    Analytics::GameStarted();
    Analytics::GameFinished(true, 3.0f);
    ASSERT_EQ(h.analytics().size(), 2u);
    EXPECT_EQ(h.analytics()[0].kind, Analytics::Call::Kind::GameStarted);
    EXPECT_FALSE(h.analytics()[0].level.has_value());
    EXPECT_EQ(h.analytics()[1].kind, Analytics::Call::Kind::GameFinished);
    EXPECT_TRUE(h.analytics()[1].completed);
    EXPECT_EQ(h.analytics()[1].score, 3.0f);
}

TEST(Analytics, WithoutARecorderCallsAppendJsonLinesToTheDataFolder) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("wordrace-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    PersistentData::SetPath((dir / "nested").string()); // made on first use
    Analytics::SetSink(nullptr);
    Analytics::GameStarted();
    Analytics::GameFinished(false, -1.0f);
    PersistentData::FinishWrites(); // analytics lines are written in the background
    std::ifstream in(dir / "nested" / "analytics.jsonl");
    std::string first, second, extra;
    ASSERT_TRUE(std::getline(in, first));
    ASSERT_TRUE(std::getline(in, second));
    EXPECT_FALSE(std::getline(in, extra));
    EXPECT_NE(first.find("\"event\":\"game_started\""), std::string::npos) << first;
    EXPECT_NE(second.find("\"completed\":false,\"score\":-1}"), std::string::npos) << second;
    std::filesystem::remove_all(dir);
}

TEST(PersistentData, AnUnusableFolderIsReportedNotCrashedOn) {
    LogCapture log;
    const auto file =
        std::filesystem::temp_directory_path() / ("wordrace-notadir-" + std::to_string(::getpid()));
    { std::ofstream(file) << "x"; }
    PersistentData::SetPath((file / "sub").string()); // a file stands where a folder should
    EXPECT_FALSE(PersistentData::AppendLine("a.txt", "line"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    std::filesystem::remove(file);
}

// The browser build writes its storage back from the listener: a write it misses is lost on
// reload, and one reported for a failed write would store nothing while claiming it did.
TEST(PersistentData, TheWriteListenerHearsEverySuccessfulWriteAndNoFailedOne) {
    LogCapture log;
    int heard = 0;
    PersistentData::SetWriteListener([&] { ++heard; });
    const auto dir =
        std::filesystem::temp_directory_path() / ("wordrace-listener-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    PersistentData::SetPath(dir.string());
    EXPECT_TRUE(PersistentData::AppendLine("a.txt", "one"));
    EXPECT_TRUE(PersistentData::AppendLine("a.txt", "two"));
    EXPECT_EQ(heard, 2);

    std::filesystem::create_directories(dir / "b.txt"); // a folder where the file should be
    EXPECT_FALSE(PersistentData::AppendLine("b.txt", "three"));
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();

    PersistentData::SetWriteListener(nullptr);
    std::filesystem::remove_all(dir);
}

// A reader must find the whole old file or the whole new one, and a write that fails must leave
// the old one as it was.
TEST(PersistentData, WritesReplaceFilesWholeAndAFailedOneKeepsTheOld) {
    LogCapture log;
    int heard = 0;
    PersistentData::SetWriteListener([&] { ++heard; });
    const auto dir =
        std::filesystem::temp_directory_path() / ("wordrace-atomic-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    PersistentData::SetPath(dir.string());
    EXPECT_EQ(PersistentData::ReadFile("best.txt"), std::nullopt); // none yet, and no error for that
    EXPECT_TRUE(PersistentData::WriteFileAtomically("best.txt", "a longer first version\n"));
    EXPECT_TRUE(PersistentData::WriteFileAtomically("best.txt", "second\n"));
    EXPECT_EQ(PersistentData::ReadFile("best.txt"), std::optional<std::string>("second\n"));
    const auto leftovers = [&] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            n += entry.path().filename().string().find(".tmp") != std::string::npos;
        return n;
    };
    EXPECT_EQ(leftovers(), 0);
    EXPECT_EQ(heard, 2);

    // A folder where the file goes: refused, and nothing is written or heard.
    std::filesystem::create_directories(dir / "taken.txt" / "x");
    EXPECT_FALSE(PersistentData::WriteFileAtomically("taken.txt", "third\n"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.txt"));
    EXPECT_EQ(PersistentData::ReadFile("best.txt"), std::optional<std::string>("second\n"));
    EXPECT_EQ(leftovers(), 0);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    PersistentData::SetWriteListener(nullptr);
    std::filesystem::remove_all(dir);
}

// The folder is the player's, but what lies in it may be anything: a FIFO hung start-up, a link
// to /dev/zero or a huge sparse file ran out of memory, a link could read or write outside.
TEST(PersistentData, OnlyRegularFilesOfBoundedSizeInsideTheFolderAreReadOrWritten) {
    LogCapture log;
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("wordrace-careful-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path dir = base / "data", outside = base / "outside";
    fs::create_directories(dir);
    fs::create_directories(outside);
    PersistentData::SetPath(dir.string());
    { std::ofstream(outside / "secret.txt") << "not the game's\n"; }
    ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.txt");
    {
        std::ofstream(dir / "huge.txt") << "x";
        fs::resize_file(dir / "huge.txt", 8ull << 30); // sparse: nothing is written
    }
    { std::ofstream(dir / "big.txt") << std::string(PersistentData::MAX_FILE_BYTES + 1, 'x'); }
    fs::create_directories(dir / "folder.txt");
    fs::create_symlink(outside / "secret.txt", dir / "link.txt");
    fs::create_symlink(outside, dir / "slots");
    fs::create_symlink(base / "nowhere.txt", dir / "dangling.txt");
    { std::ofstream(dir / "real.txt") << "kept\n"; }
    fs::create_symlink(dir / "real.txt", dir / "inner.txt");

    const struct {
        const char* name;
        const char* says;
    } refused[] = {
        {"fifo.txt", "FIFO"},
        {"zero.txt", "outside the data folder (to /dev/zero)"},
        {"huge.txt", "more than the"},
        {"big.txt", "more than the"},
        {"folder.txt", "folder"},
        {"link.txt", "outside the data folder"},
        {"slots/secret.txt", "outside the data folder"},
        {"dangling.txt", "leads nowhere"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_EQ(PersistentData::ReadFile(c.name), std::nullopt);
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
        EXPECT_TRUE(log.Contains(c.name)) << log.Dump();
        EXPECT_TRUE(log.Contains(c.says)) << log.Dump();
    }
    // Links that stay inside are fine.
    EXPECT_EQ(PersistentData::ReadFile("inner.txt"), std::optional<std::string>("kept\n"));

    // Writes through links out of the folder are refused, and the files outside stay as they were.
    for (const char* name : {"link.txt", "slots/secret.txt", "dangling.txt"}) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_FALSE(PersistentData::AppendLine(name, "appended"));
        EXPECT_FALSE(PersistentData::WriteFileAtomically(name, "replaced"));
        PersistentData::AppendLineInBackground(name, "appended later");
        PersistentData::FinishWrites();
        EXPECT_EQ(log.Count(LogLevel::Error), 3) << log.Dump();
    }
    std::ifstream in(outside / "secret.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the game's\n");
    EXPECT_FALSE(fs::exists(base / "nowhere.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    fs::remove_all(base);
}
