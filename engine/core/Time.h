#pragma once

namespace Engine {

class Application;

// Frame timing, read by every component. Values change only between frames, driven by the
// application loop; inside FixedUpdate deltaTime() reads the fixed step.
class Time {
public:
    // Seconds of the current frame, scaled by timeScale (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Seconds since the start of the run, scaled and unscaled.
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float timeScale();
    static float fixedDeltaTime();
    // A frame longer than this is cut to it, so a stall does not fire a burst of physics steps.
    static float maximumDeltaTime();
    static int frameCount();
    static bool inFixedTimeStep();

    // Negative or non-finite scales are refused with a warning; 0 pauses scaled time.
    static void SetTimeScale(float scale);
    // Must be positive and finite; refused with a warning otherwise.
    static void SetFixedDeltaTime(float seconds);
    static void SetMaximumDeltaTime(float seconds);

    // Back to the values of a fresh run: time 0, frame 0, scale 1, fixed step 0.02.
    static void Reset();

private:
    friend class Application;
    static void BeginFrame(float unscaledSeconds);
    // True, and inside the step, when scaled time has run far enough for another fixed step.
    static bool BeginFixedStep();
    static void EndFixedStep();
};

} // namespace Engine
