#pragma once

#include <functional>

namespace Engine {

// The device's haptic feedback. Only a light impact exists. Platforms install what it does
// (the browser build vibrates); elsewhere it is counted, so tests and headless runs can see it.
class Haptics {
public:
    // Nothing happens (and nothing is counted) while haptics are switched off.
    static void LightImpact();
    static int lightImpactCount();
    // Installs the platform's handler; an empty one restores counting only.
    static void SetHandler(std::function<void()> handler);
    static void SetEnabled(bool enabled);
    static bool enabled();
    // Counting from zero, no handler, switched on.
    static void Reset();
};

} // namespace Engine
