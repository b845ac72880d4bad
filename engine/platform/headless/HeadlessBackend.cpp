/*
 * Opening makes no window or context: it publishes the size given at construction to Screen and
 * reports success.
 */
#include "engine/platform/headless/HeadlessBackend.h"

#include "engine/input/Screen.h"

namespace Engine {

HeadlessBackend::HeadlessBackend(float frameSeconds, int width, int height)
    : _frameSeconds(frameSeconds), _width(width), _height(height) {}

bool HeadlessBackend::Open() {
    Screen::SetResolution(_width, _height);
    return true;
}

} // namespace Engine
