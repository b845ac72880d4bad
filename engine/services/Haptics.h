#pragma once

#include <functional>

namespace Engine {

// The device's haptic feedback: a light impact (a stair popping in) and the two notifications of
// a verdict, a success (one short pulse) and a failure (two). Platforms install what they do (the
// browser build vibrates); elsewhere they are counted, so tests and headless runs can see them.
class Haptics {
public:
    enum class Pattern { LightImpact, Success, Failure };

    // Nothing happens (and nothing is counted) while haptics are switched off.
    static void Play(Pattern pattern);
    static void LightImpact() { Play(Pattern::LightImpact); }
    static int count(Pattern pattern);
    static int lightImpactCount() { return count(Pattern::LightImpact); }
    // Installs the platform's handler; an empty one restores counting only.
    static void SetHandler(std::function<void(Pattern)> handler);
    static void SetEnabled(bool enabled);
    static bool enabled();
    // Counting from zero, no handler, switched on.
    static void Reset();
};

} // namespace Engine
