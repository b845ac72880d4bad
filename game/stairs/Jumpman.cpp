/*
 * Moves an object in jumps of a set height and timing, integrating the motion itself. Awake
 * derives gravity and take-off speed from the settings, Jump sets the upward velocity and a new
 * landing target, and Update applies gravity, lands on the target's height and closes the z
 * distance separately.
 */
#include "game/stairs/Jumpman.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"
#include "lib/utilities/TransformExtensions.h"

#include <cmath>

using Brindle::Extensions::SetPositionY;
using Brindle::Extensions::SetPositionZ;

void Jumpman::Reflect(Engine::Fields<Jumpman>& fields) {
    fields.Name("Jumpman");
    fields.Field("_landOffset", &Jumpman::_landOffset);
    fields.Field("_relativeLandJumpHeight", &Jumpman::_relativeLandJumpHeight);
    fields.Field("_jumpSeconds", &Jumpman::_jumpSeconds);
    fields.Field("_forwardSpeed", &Jumpman::_forwardSpeed);
    fields.Method("Jump", &Jumpman::Jump);
}

void Jumpman::Awake() {
    // Being its own target holds the object at its starting height until the first jump.
    _currentTarget = transform().position();
    _timeToJumpApex = _jumpSeconds * 0.5f;
    // A duration of 0 would make gravity infinite and the first frame would write NaN into the
    // transform; such a jumper stays where it is instead.
    _valid = std::isfinite(_jumpSeconds) && _jumpSeconds > 0.0f;
    if (!_valid) {
        Engine::Debug::LogWarning("Jumpman on \"" + gameObject().name() +
                                  "\": _jumpSeconds must be positive; it will not move");
        return;
    }
    // With a landing 1 up, 1 more of jump height and _jumpSeconds 1, the apex is 2 high after 0.5
    // seconds, so gravity is -16 and take-off speed 8. The higher landing is met before the full
    // second ends.
    _gravity = -2.0f * (_landOffset.y + _relativeLandJumpHeight) / (_timeToJumpApex * _timeToJumpApex);
    _jumpVelocity = std::fabs(_gravity) * _timeToJumpApex;
    _verticalVelocity = 0.0f;
}

void Jumpman::Jump() {
    Engine::Debug::Log("Jump");
    if (!_valid) return;
    _verticalVelocity = _jumpVelocity;
    // Measured from the current position, in mid-air too.
    _currentTarget = transform().position() + _landOffset;
}

void Jumpman::Update() {
    if (_valid) {
        Engine::Transform& t = transform();
        const float dt = Engine::Time::deltaTime();
        _verticalVelocity += _gravity * dt;
        SetPositionY(t, t.position().y + _verticalVelocity * dt, true);
        // Tested only when not rising, because at take-off the object is still below a higher
        // target and would snap straight to it.
        if (_verticalVelocity <= 0.0f && t.position().y < _currentTarget.y) {
            SetPositionY(t, _currentTarget.y, true);
            _verticalVelocity = 0.0f;
        }
        SetPositionZ(t, Engine::Mathf::MoveTowards(t.position().z, _currentTarget.z, _forwardSpeed * dt),
                     true);
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space)) Jump();
}
