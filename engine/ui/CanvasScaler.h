#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UIEnums.h"

namespace Engine {

template <typename T>
struct Fields;

// Scales a canvas so that a layout made for the reference resolution fits the screen.
//   MatchWidthOrHeight: 2^lerp(log2(w / refW), log2(h / refH), match) — 0 follows the width, 1 the height;
//   Expand: the smaller of the two ratios (everything stays on screen);
//   Shrink: the larger (the screen is filled).
class CanvasScaler : public Behaviour {
public:
    static void Reflect(Fields<CanvasScaler>& fields);

    Vector2 referenceResolution() const { return _referenceResolution; }
    // Takes effect at the canvas's next layout (Canvas::Layout, or a change of screen size).
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    float ScaleFactor(int screenWidth, int screenHeight) const;

private:
    Vector2 _referenceResolution = Vector2(1080.0f, 1920.0f);
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0.0f;
};

} // namespace Engine
