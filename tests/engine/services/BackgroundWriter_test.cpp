// Saves handed to the writer thread: the caller does not wait for the disk, yet nothing is told
// as written before it is, reads see the writes asked for before them, order holds past the
// writer's few slots, and a failing disk is reported as the write done at once reports it.
#include "engine/core/LogCapture.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/BackgroundWriter.h"
#include "engine/services/PersistentData.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

std::atomic<bool> g_hold{false};
std::atomic<int> g_held{0};

// Keeps the writer at its rename while g_hold is set: a write that cannot finish yet.
void HoldAtRename(const std::string&) {
    ++g_held;
    while (g_hold)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BackgroundWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("wordrace-writer-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        PersistentData::SetPath(_dir.string());
        PersistentData::SetWriteListener([this] { ++_told; });
        PersistentData::PrepareBackgroundWrites(256);
    }
    void TearDown() override {
        g_hold = false;
        PersistentData::FinishWrites();
        AtomicFile::beforeRename = nullptr;
        PersistentData::SetWriteListener(nullptr);
        PersistentData::SetPath("");
        fs::remove_all(_dir);
    }
    fs::path _dir;
    int _told = 0;
};

TEST_F(BackgroundWriterTest, TheCallerGoesOnWhileTheDiskWorksAndReadsWaitForIt) {
    if (!BackgroundWriter::Start()) GTEST_SKIP() << "no threads in this build";
    { std::ofstream(_dir / "save.txt") << "old"; }
    g_hold = true;
    AtomicFile::beforeRename = HoldAtRename;
    {
        AllocationCounter::Scope scope;
        PersistentData::WriteFileInBackground("save.txt", "new");
        EXPECT_EQ(scope.Allocations(), 0u) << "a save in a frame allocates nothing";
    }
    while (g_held == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The write is complete in its temporary file but not in place: nothing is told yet.
    EXPECT_EQ(BackgroundWriter::Pending(), 1u);
    EXPECT_EQ(Slurp(_dir / "save.txt"), "old");
    PersistentData::CollectWrites();
    EXPECT_EQ(_told, 0);

    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g_hold = false;
    });
    EXPECT_EQ(PersistentData::ReadFile("save.txt"), std::optional<std::string>("new"));
    release.join();
    EXPECT_EQ(_told, 1);
    EXPECT_EQ(BackgroundWriter::Pending(), 0u);
}

TEST_F(BackgroundWriterTest, WritesKeepTheirOrderPastTheSlots) {
    LogCapture log;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        const std::string line = "line " + std::to_string(i);
        PersistentData::AppendLineInBackground("log.txt", line);
        PersistentData::WriteFileInBackground("last.txt", line);
        expected += line + "\n";
    }
    // A write done at once comes after those asked for before it.
    EXPECT_TRUE(PersistentData::WriteFileAtomically("after.txt", "x"));
    EXPECT_EQ(BackgroundWriter::Pending(), 0u);
    PersistentData::FinishWrites();
    EXPECT_EQ(Slurp(_dir / "log.txt"), expected);
    EXPECT_EQ(Slurp(_dir / "last.txt"), "line 39");
    EXPECT_EQ(_told, 81);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(BackgroundWriterTest, AFailingDiskIsReportedOnceTheWriteHasFailed) {
    LogCapture log;
    { std::ofstream(_dir / "save.txt") << "old"; }
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = limit;
    tight.rlim_cur = 2; // a write past 2 bytes fails as on a full disk
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    PersistentData::WriteFileInBackground("save.txt", "a longer save");
    PersistentData::AppendLineInBackground("log.txt", "a longer line");
    PersistentData::FinishWrites();
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(_told, 0) << "a failed write is never told as written";
    ASSERT_EQ(log.Count(LogLevel::Error), 2) << log.Dump();
    EXPECT_NE(log.Dump().find("save.txt"), std::string::npos) << log.Dump();
    EXPECT_NE(log.Dump().find("it is left as it was"), std::string::npos) << log.Dump();
    EXPECT_NE(log.Dump().find("the line is not written"), std::string::npos) << log.Dump();
    EXPECT_EQ(Slurp(_dir / "save.txt"), "old");
    EXPECT_EQ(Slurp(_dir / "log.txt"), "");
}

} // namespace
