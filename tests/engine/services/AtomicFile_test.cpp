// Writes on a full disk. A file size limit (RLIMIT_FSIZE, no root needed) makes writes past a
// length fail the way a full disk does; /dev/full fails every write. Each failure must be
// reported as one, leave the old file as it was and leave no temporary file behind.
#include "engine/core/LogCapture.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/PersistentData.h"
#include "engine/services/ScreenCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("wordrace-full-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &_limit), 0);
        _oldSignal = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
    }
    void TearDown() override {
        Unlimit();
        std::signal(SIGXFSZ, _oldSignal);
        PersistentData::SetPath("");
        fs::remove_all(_dir);
    }
    // Files may grow to `bytes` from now on.
    void LimitTo(rlim_t bytes) {
        rlimit limit = _limit;
        limit.rlim_cur = bytes;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    void Unlimit() { ::setrlimit(RLIMIT_FSIZE, &_limit); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int FilesIn() const {
        return static_cast<int>(std::distance(fs::directory_iterator(_dir), fs::directory_iterator()));
    }

    fs::path _dir;
    rlimit _limit{};
    void (*_oldSignal)(int) = nullptr;
};

// A frame of noise: it compresses badly, so its PNG is far above the limit used here.
std::vector<std::uint8_t> Noise(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    std::uint32_t x = 7;
    for (auto& p : pixels) {
        x = x * 1664525u + 1013904223u;
        p = static_cast<std::uint8_t>(x >> 24);
    }
    return pixels;
}

TEST_F(FullDiskTest, AScreenshotThatDoesNotFitIsReportedAndTheOldOneKept) {
    const fs::path shot = _dir / "shot.png";
    { std::ofstream(shot, std::ios::binary) << "the old screenshot"; }
    const std::vector<std::uint8_t> frame = Noise(64, 64); // about 16 KB of PNG
    LogCapture log;
    LimitTo(4096);
    EXPECT_FALSE(ScreenCapture::WritePng(shot.string(), 64, 64, frame.data()));
    Unlimit();
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("shot.png not written: writing failed")) << log.Dump();
    EXPECT_FALSE(log.Contains("wrote")) << log.Dump();
    EXPECT_EQ(Read(shot), "the old screenshot");
    EXPECT_EQ(FilesIn(), 1); // no temporary file left

    EXPECT_TRUE(ScreenCapture::WritePng(shot.string(), 64, 64, frame.data()));
    EXPECT_EQ(Read(shot).substr(1, 3), "PNG");
    EXPECT_EQ(FilesIn(), 1);
}

// Not /dev/full itself: with the rights to, a rename over it would replace the device.
TEST_F(FullDiskTest, AScreenshotOrAnAppendOntoAFifoOrADeviceIsRefused) {
    const fs::path fifo = _dir / "shot.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::uint8_t> frame = Noise(8, 8);
    LogCapture log;
    EXPECT_FALSE(ScreenCapture::WritePng(fifo.string(), 8, 8, frame.data()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("not a regular file")) << log.Dump();
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(FilesIn(), 1);

    std::string error;
    EXPECT_FALSE(AtomicFile::Append(fifo.string(), "a line\n", error)); // without waiting for a reader
    EXPECT_FALSE(error.empty());
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(AtomicFile::Append("/dev/full", "a line\n", error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

TEST_F(FullDiskTest, AnAppendThatDoesNotFitIsCutBackAndTheNextOneIsWhole) {
    PersistentData::SetPath(_dir.string());
    const fs::path file = _dir / "analytics.jsonl";
    ASSERT_TRUE(PersistentData::AppendLine("analytics.jsonl", R"({"event":"game_started"})"));
    const std::string before = Read(file);
    const std::string line = R"({"event":"game_finished","completed":true,"score":12345})";
    LogCapture log;
    LimitTo(before.size() + line.size() / 2); // half the line fits
    EXPECT_FALSE(PersistentData::AppendLine("analytics.jsonl", line));
    Unlimit();
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(Read(file), before); // not half a line

    EXPECT_TRUE(PersistentData::AppendLine("analytics.jsonl", line));
    EXPECT_EQ(Read(file), before + line + "\n");
}

} // namespace
