/*
 * Scales the object's starting local offset by a zoom factor that follows the distance between the
 * climber and the stair top. The offset is stored at waking and multiplied afresh each frame, so
 * the scaling does not build up.
 */
#include "game/stairs/Zoomer.h"

#include "game/stairs/Climber.h"
#include "game/stairs/Staircase.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

#include <algorithm>

void Zoomer::Reflect(Engine::Fields<Zoomer>& fields) {
    fields.Name("Zoomer");
    fields.Field("_staircase", &Zoomer::_staircase);
    fields.Field("_climber", &Zoomer::_climber);
    fields.Field("_zoomSensitivity", &Zoomer::_zoomSensitivity);
    fields.Field("_maxDeltaZoom", &Zoomer::_maxDeltaZoom);
    fields.Field("_maxZoomOut", &Zoomer::_maxZoomOut);
}

void Zoomer::Awake() {
    _startLocalPos = transform().localPosition();
    if (!_staircase || !_climber)
        Engine::Debug::LogWarning("Zoomer on \"" + name() +
                                  "\" needs a _staircase and a _climber; it keeps still");
}

void Zoomer::LateUpdate() {
    const Staircase* staircase = _staircase.Get();
    const Climber* climber = _climber.Get();
    if (!staircase || !climber) return;
    const float gap = (climber->transform().position() - staircase->TopStairPosition()).magnitude();
    // A limit set below 1 is raised to 1, so the clamp's range is never reversed.
    const float maxZoom = std::max(_maxZoomOut, 1.0f);
    // At sensitivity 0.5 a gap of 6 aims for 3, while a gap of 1 gives 0.5 and is held at 1.
    const float aim = Engine::Mathf::Clamp(_zoomSensitivity * gap, 1.0f, maxZoom);
    // At 0.2 per second, going from 1 to 3 takes 10 seconds.
    _currentZoom = Engine::Mathf::MoveTowards(_currentZoom, aim, _maxDeltaZoom * Engine::Time::deltaTime());
    transform().SetLocalPosition(_startLocalPos * _currentZoom);
}
