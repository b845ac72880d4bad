#pragma once

#include "engine/platform/PlatformBackend.h"

namespace Engine {

// No window and no drawing: every frame lasts a fixed step of simulated time, so runs are
// reproducible and as fast as the machine allows. Tests, simulations and benchmarks use it.
class HeadlessBackend : public PlatformBackend {
public:
    explicit HeadlessBackend(float frameSeconds = 1.0f / 60.0f, int width = 1080, int height = 1920);

    const char* name() const override { return "headless"; }
    bool Open() override;
    void PollEvents() override {}
    float NextFrameSeconds() override { return _frameSeconds; }
    bool ShouldClose() const override { return false; }

    void SetFrameSeconds(float seconds) { _frameSeconds = seconds; }

private:
    float _frameSeconds;
    int _width, _height;
};

} // namespace Engine
