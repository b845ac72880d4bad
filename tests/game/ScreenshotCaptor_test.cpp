/*
 * Checks how a screenshot's file name is built from a base name, a size and a time, and which
 * folder the capture goes to. The name is checked through a static call with fixed times; the
 * folder needs a loaded scene, where each capture's path and the queue of pending captures are
 * read back. That queue, the log and the data folder are shared state, so the second test empties
 * or rebuilds them between its two halves.
 */
#include "game/GameTypes.h"
#include "game/ScreenshotCaptor.h"

#include "engine/scene/GameObject.h"
#include "engine/services/PersistentData.h"
#include "engine/services/ScreenCapture.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

namespace {

// std::tm counts years from 1900 and months from 0, so 5 March 2021 is stored as tm_year 121 and
// tm_mon 2, and the expected "5-3-2021" shows that FileName adds both offsets back.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(ScreenshotCaptor, NamesCarryTheSizeAndTheLocalTimeWithoutLeadingZeros) {
    struct Case {
        const char* base;
        int width, height;
        std::tm time;
        const char* name;
    };
    const Case cases[] = {
        {"Shot", 1080, 1920, At(2021, 3, 5, 14, 7, 9), "Shot(1080x1920)5-3-2021_14-7-9.png"},
        {"Store", 1242, 2688, At(2026, 12, 24, 0, 0, 0), "Store(1242x2688)24-12-2026_0-0-0.png"},
        {"", 360, 640, At(1999, 10, 31, 23, 59, 59), "(360x640)31-10-1999_23-59-59.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenshotCaptor::FileName(c.base, c.width, c.height, c.time), c.name);
}

TEST(ScreenshotCaptor, WritesIntoTheChosenFolderOrTheDataFoldersScreenshots) {
    Engine::Harness h;
    RegisterGameTypes();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "wordrace_captor_test";
    Engine::PersistentData::SetPath(data.string());
    h.SetScreenSize(1080, 1920);
    h.LoadSceneText(R"({"objects": [
        {"id": "a", "name": "A", "components": [{"type": "ScreenshotCaptor", "_screenshotName": "Shot"}]},
        {"id": "b", "name": "B", "components": [{"type": "ScreenshotCaptor", "_screenshotName": "Store",
                                                  "_screenshotSavePath": "shots/store"}]}]})");
    auto* byDefault = Engine::GameObject::Find("A")->GetComponent<ScreenshotCaptor>();
    auto* chosen = Engine::GameObject::Find("B")->GetComponent<ScreenshotCaptor>();
    byDefault->ScreenCap();
    chosen->ScreenCap();
    const std::filesystem::path first(byDefault->lastPath()), second(chosen->lastPath());
    EXPECT_EQ(first.parent_path(), data / "screenshots");
    EXPECT_EQ(second.parent_path(), std::filesystem::path("shots/store"));
    // The rest of the name comes from the clock, so only the start is compared: rfind from
    // position 0 can match nowhere else.
    EXPECT_EQ(first.filename().string().rfind("Shot(1080x1920)", 0), 0u) << first;
    EXPECT_EQ(first.extension(), ".png");
    EXPECT_EQ(first.string().find('\\'), std::string::npos);
    EXPECT_EQ(Engine::ScreenCapture::pendingCount(), 2u);
    // Empties the queue of two, so that the zero expected further down speaks for the refused
    // capture alone.
    Engine::ScreenCapture::DiscardPending("test over");

    // A "screenshots" link in the data folder that leads out of it is not followed.
    const std::filesystem::path outside = std::filesystem::temp_directory_path() / "wordrace_captor_outside";
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(outside);
    // create_symlink throws if something already has that name.
    std::filesystem::remove_all(data / "screenshots");
    std::filesystem::create_symlink(outside, data / "screenshots");
    h.log().Clear();
    byDefault->ScreenCap();
    EXPECT_EQ(Engine::ScreenCapture::pendingCount(), 0u);
    // The path of the earlier, successful capture must not linger after a refusal.
    EXPECT_EQ(byDefault->lastPath(), "");
    EXPECT_EQ(h.log().Count(Engine::LogLevel::Error), 1) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("outside the data folder")) << h.log().Dump();
    std::filesystem::remove_all(outside);
    std::filesystem::remove_all(data);
}

} // namespace
