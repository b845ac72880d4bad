#pragma once

#include "engine/core/LogCapture.h"
#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/services/Analytics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class HeadlessBackend;
class RectTransform;

// A fresh headless engine for one test: time, input, random, screen, scenes and the class-wide
// values registered with ClassState start from scratch, the log is captured (not printed), the
// persistent data folder is a new temporary one (removed with the harness), and frames step only
// when asked.
//
//   Harness h;
//   h.LoadSceneText(R"({"objects": [...]})");
//   h.PointerDown({100, 200});
//   h.Step();                       // the press is seen in this frame
//   EXPECT_EQ(h.log().Count(LogLevel::Error), 0);
class Harness {
public:
    struct Options {
        float frameSeconds = 1.0f / 60.0f;
        int screenWidth = 1080;
        int screenHeight = 1920;
        std::uint32_t seed = 12345;
        // Echo captured log entries to stderr as well (handy while debugging a test).
        bool echoLog = false;
    };

    Harness();
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Scene loading; each throws AssetError and leaves the running scene as it was on a bad file.
    void LoadSceneText(const std::string& json, const std::string& label = "<test scene>");
    void LoadSceneFile(const std::string& path);
    // Reads scenes/build.json and loads the scene of that build index.
    void LoadBuildIndex(int index);

    // Frames of the default length, or of a chosen length.
    void Step(int frames = 1);
    void StepWith(float seconds, int frames = 1);
    // Whole frames of the default length until at least `seconds` have passed.
    void StepSeconds(float seconds);
    void SetFrameSeconds(float seconds) { _options.frameSeconds = seconds; }

    // Input for the next frame. Positions in screen pixels, origin bottom left.
    void PointerDown(Vector2 at);
    void PointerMove(Vector2 at);
    void PointerUp(Vector2 at);
    // Down and up, both seen in the next frame.
    void Click(Vector2 at);
    void TouchDown(int finger, Vector2 at);
    void TouchMove(int finger, Vector2 at);
    void TouchUp(int finger, Vector2 at);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void SetScreenSize(int width, int height);
    // The screen point at the centre of a UI rectangle, where a finger would press it.
    static Vector2 ScreenCenter(const RectTransform& rect);

    void SeedRandom(std::uint32_t seed);
    LogCapture& log() { return *_log; }
    // Analytics calls made since the harness started, in order (nothing is written to disk).
    const std::vector<Analytics::Call>& analytics() const { return _analytics; }
    const std::string& dataFolder() const { return _dataFolder; }
    Application& app() { return *_app; }

private:
    void Reset();

    Options _options;
    std::unique_ptr<LogCapture> _log;
    std::unique_ptr<Application> _app;
    std::vector<Analytics::Call> _analytics;
    std::string _dataFolder;
};

} // namespace Engine
