#pragma once

#include "engine/scene/Behaviour.h"

#include <ctime>
#include <string>

namespace Engine {
template <typename T>
struct Fields;
}

// Writes the next rendered frame to a PNG named after `_screenshotName`, the screen's size and the
// local time: "Shot(1080x1920)5-3-2021_14-7-9.png" (two shots in one second share a name; the
// second replaces the first). The file goes into `_screenshotSavePath`, or, when that is empty,
// into a "screenshots" folder of the persistent data folder.
class ScreenshotCaptor : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<ScreenshotCaptor>& fields);

    void ScreenCap();

    // The file name for a base name, a screen size and a local time.
    static std::string FileName(const std::string& baseName, int width, int height, const std::tm& localTime);
    // The path the last ScreenCap asked the engine to write.
    const std::string& lastPath() const { return _lastPath; }

private:
    std::string _screenshotName;
    std::string _screenshotSavePath;
    std::string _lastPath;
};
