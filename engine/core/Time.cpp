/*
 * Keeps the frame clock and the fixed-step clock in one shared state. BeginFrame advances the
 * frame times; BeginFixedStep is then called until it returns false, with EndFixedStep closing
 * each step it opened. While a step is open, deltaTime() and time() answer from the fixed clock.
 */
#include "engine/core/Time.h"

#include "engine/core/Debug.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    // Running totals are double so short frames still add up in long sessions: a float near 20000
    // seconds moves in steps of about 0.002.
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
};

TimeState g_time;

} // namespace

float Time::deltaTime() {
    return g_time.inFixedStep ? g_time.fixedDeltaTime : g_time.deltaTime;
}
float Time::unscaledDeltaTime() {
    return g_time.unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(g_time.inFixedStep ? g_time.fixedTime : g_time.time);
}
float Time::unscaledTime() {
    return static_cast<float>(g_time.unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(g_time.fixedTime);
}
float Time::timeScale() {
    return g_time.timeScale;
}
float Time::fixedDeltaTime() {
    return g_time.fixedDeltaTime;
}
float Time::maximumDeltaTime() {
    return g_time.maximumDeltaTime;
}
int Time::frameCount() {
    return g_time.frameCount;
}
bool Time::inFixedTimeStep() {
    return g_time.inFixedStep;
}

void Time::SetTimeScale(float scale) {
    // NaN fails every comparison, so the finite test is what stops it. A scale of 0 is allowed and
    // halts scaled time.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Debug::LogWarning("Time scale must be a finite number of 0 or more; ignored " +
                          std::to_string(scale));
        return;
    }
    g_time.timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    // A step of 0 would never move fixedTime forward, and BeginFixedStep could return true
    // forever.
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Debug::LogWarning("Fixed time step must be a positive number of seconds; ignored " +
                          std::to_string(seconds));
        return;
    }
    g_time.fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Debug::LogWarning("Maximum frame time must be a positive number of seconds; ignored " +
                          std::to_string(seconds));
        return;
    }
    g_time.maximumDeltaTime = seconds;
}

void Time::Reset() {
    // Restores the time scale and step settings to their defaults along with the clocks.
    g_time = TimeState{};
}

void Time::BeginFrame(float unscaledSeconds) {
    g_time.unscaledDeltaTime = unscaledSeconds;
    // The scale is read here, so changing it mid-frame affects the next frame's delta.
    g_time.deltaTime = unscaledSeconds * g_time.timeScale;
    g_time.unscaledTime += unscaledSeconds;
    g_time.time += g_time.deltaTime;
    ++g_time.frameCount;
}

// With fixedTime 0, a step of 0.02 and time at 0.05, two steps run and the remaining 0.01 waits
// for later frames. The small tolerance keeps rounding from delaying a step that is due exactly
// now.
bool Time::BeginFixedStep() {
    // Fixed steps follow scaled time: a slowed game takes fewer steps of the same length.
    if (g_time.fixedTime + g_time.fixedDeltaTime > g_time.time + 1e-7) return false;
    g_time.inFixedStep = true;
    g_time.fixedTime += g_time.fixedDeltaTime;
    return true;
}

void Time::EndFixedStep() {
    g_time.inFixedStep = false;
}

} // namespace Engine
