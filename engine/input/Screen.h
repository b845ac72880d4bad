#pragma once

namespace Engine {

// The size of the drawing surface in pixels, set by the platform backend (or the harness).
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Sizes below 1 pixel are raised to 1 so that layouts never divide by zero.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
};

} // namespace Engine
