#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::Miscellaneous {
class Motor;
}

// Drives the motor demo: every _legSeconds the motor on this object is sent a quarter turn
// further round a square (+z, +x, -z, -x), and rests for _restSeconds at each corner, so the
// ramps up and down and the capped turn show.
class MotorPatrol : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<MotorPatrol>& fields);

protected:
    void Awake() override;
    void Update() override;

private:
    Brindle::Miscellaneous::Motor* _motor = nullptr;
    float _legSeconds = 1.5f;
    float _restSeconds = 0.5f;
    float _clock = 0.0f;
    int _leg = -1;
    bool _resting = true;
};
