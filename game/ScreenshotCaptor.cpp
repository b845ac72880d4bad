/*
 * Turns a request for a screenshot into a dated file path and hands that path to the engine's
 * capture service. ScreenCap reads the clock and the screen size, lets FileName build the name,
 * chooses the folder and remembers the full path for lastPath. A path in the default folder is
 * checked before the capture is requested, and a refused one is logged and forgotten.
 */
#include "game/ScreenshotCaptor.h"

#include "engine/core/Debug.h"
#include "engine/input/Screen.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/services/PersistentData.h"
#include "engine/services/ScreenCapture.h"

#include <filesystem>

void ScreenshotCaptor::Reflect(Engine::Fields<ScreenshotCaptor>& fields) {
    fields.Name("ScreenshotCaptor");
    fields.Field("_screenshotName", &ScreenshotCaptor::_screenshotName);
    fields.Field("_screenshotSavePath", &ScreenshotCaptor::_screenshotSavePath);
    fields.Method("ScreenCap", &ScreenshotCaptor::ScreenCap);
}

std::string ScreenshotCaptor::FileName(const std::string& baseName, int width, int height, const std::tm& t) {
    // tm counts months from 0 and years from 1900, hence the additions: tm_mon 2 and tm_year 121
    // give "3-2021". Numbers are not padded with zeros.
    return baseName + "(" + std::to_string(width) + "x" + std::to_string(height) + ")" +
           std::to_string(t.tm_mday) + "-" + std::to_string(t.tm_mon + 1) + "-" +
           std::to_string(t.tm_year + 1900) + "_" + std::to_string(t.tm_hour) + "-" +
           std::to_string(t.tm_min) + "-" + std::to_string(t.tm_sec) + ".png";
}

void ScreenshotCaptor::ScreenCap() {
    const std::time_t now = std::time(nullptr);
    // Copied at once, because localtime returns a pointer to storage that a later call may
    // overwrite.
    const std::tm local = *std::localtime(&now);
    const std::string name =
        FileName(_screenshotName, Engine::Screen::width(), Engine::Screen::height(), local);
    // The platform's separator: a backslash would end up inside the file name on Linux and the web.
    const std::filesystem::path folder =
        _screenshotSavePath.empty() ? std::filesystem::path(Engine::PersistentData::Path()) / "screenshots"
                                    : std::filesystem::path(_screenshotSavePath);
    _lastPath = (folder / name).string();
    // The data folder's own "screenshots" must not be a link that carries the picture out of it.
    if (_screenshotSavePath.empty()) {
        if (std::string refusal = Engine::PersistentData::LeavesFolder(_lastPath); !refusal.empty()) {
            Engine::Debug::LogError("Screenshot " + _lastPath + " not taken: " + refusal);
            // Cleared so that lastPath does not name a picture that was never requested.
            _lastPath.clear();
            return;
        }
    }
    Engine::ScreenCapture::CaptureScreenshot(_lastPath);
}
