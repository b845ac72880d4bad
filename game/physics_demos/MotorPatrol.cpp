/*
 * Alternates a Motor between moving and resting with a single countdown, starting as if a rest had
 * just ended so that the first update already sends it along +z.
 */
#include "game/physics_demos/MotorPatrol.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "lib/miscellaneous/Motor.h"

void MotorPatrol::Reflect(Engine::Fields<MotorPatrol>& fields) {
    fields.Name("MotorPatrol");
    fields.Field("_legSeconds", &MotorPatrol::_legSeconds);
    fields.Field("_restSeconds", &MotorPatrol::_restSeconds);
}

void MotorPatrol::Awake() {
    _motor = GetComponent<Brindle::Miscellaneous::Motor>();
    if (!_motor)
        Engine::Debug::LogError("MotorPatrol on \"" + gameObject().name() + "\" needs a Motor beside it");
}

void MotorPatrol::Update() {
    if (!_motor) return;
    _clock -= Engine::Time::deltaTime();
    if (_clock > 0.0f) return;
    if (_resting) {
        static const Engine::Vector3 legs[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
        _leg = (_leg + 1) % 4;
        _motor->Move(legs[_leg]);
        // Adding rather than assigning carries the overshoot into the next phase: a clock at -0.02
        // becomes 1.48 with 1.5-second legs, so late frames do not accumulate drift.
        _clock += _legSeconds;
    } else {
        _motor->Stop();
        _clock += _restSeconds;
    }
    _resting = !_resting;
}
