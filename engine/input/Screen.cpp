/*
 * Keeps the surface size and dpi in file-level variables, whose defaults stand until a setter
 * runs.
 */
#include "engine/input/Screen.h"

#include <algorithm>

namespace Engine {

namespace {
int g_width = 1080;
int g_height = 1920;
float g_dpi = 96.0f;
} // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
float Screen::dpi() {
    return g_dpi;
}

void Screen::SetResolution(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

void Screen::SetDpi(float dpi) {
    // Zero, negative and NaN values fall back to 96.
    g_dpi = dpi > 0 ? dpi : 96.0f;
}

} // namespace Engine
