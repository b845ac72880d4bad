/*
 * Adds up the touch manager's movement since its previous report, rescaled from pixels to viewport
 * units, in one clamped value, then raises OnSwerve so that listeners read the new value.
 */
#include "lib/controls/SwerveFilter.h"

#include "engine/core/Mathf.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace Brindle::Controls {

void SwerveFilter::Reflect(Engine::Fields<SwerveFilter>& fields) {
    fields.Name("SwerveFilter");
    fields.Inherit<ATouchListener>();
    fields.Field("_direction", &SwerveFilter::_direction);
    fields.Field("_maxViewportRange", &SwerveFilter::_maxViewportRange);
    fields.Field("_value", &SwerveFilter::_value);
}

void SwerveFilter::Awake() {
    ATouchListener::Awake();
    _value = std::clamp(_value, 0.0f, 1.0f);
    // The lower bound keeps the divisor in TouchMoved above zero.
    _maxViewportRange = std::clamp(_maxViewportRange, 0.1f, 1.0f);
}

void SwerveFilter::TouchMoved() {
    const Brindle::Controls::TouchManager* manager = TouchManager();
    const Engine::Camera* camera = manager ? manager->Camera() : nullptr;
    // Without a manager or camera the value stays as it is and OnSwerve is not raised.
    if (!camera) return;
    const Engine::Vector2 delta = manager->DeltaPixelPosition();
    // A movement, not a point: the viewport's offset on the screen cancels out.
    const Engine::Vector3 d = camera->ScreenToViewportPoint(Engine::Vector3(delta.x, delta.y, 0.0f)) -
                              camera->ScreenToViewportPoint(Engine::Vector3(0.0f, 0.0f, 0.0f));
    const float c = _direction == Direction::Horizontal ? d.x : d.y;
    // With a range of 0.25, a move of 0.05 adds 0.2. From 0.9 that would give 1.1 and is held at
    // 1; the excess is dropped, so moving back lowers the value at once.
    _value = std::clamp(_value + c / _maxViewportRange, 0.0f, 1.0f);
    OnSwerve.Invoke();
}

} // namespace Brindle::Controls
