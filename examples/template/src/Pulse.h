#pragma once

#include "engine/reflect/Fields.h"
#include "engine/scene/Behaviour.h"
#include "lib/interpolation/Tween.h"

// Breathes its object's size between two scales, for ever: a tween played back and forth.
// Rename it, or copy it as the shape of your own components.
class Pulse : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Pulse>& fields);

protected:
    void Awake() override;
    void Update() override;

private:
    // Settings a scene file gives by these names; the scene loader checks their types.
    float _smallest = 0.8f;
    float _largest = 1.2f;
    float _secondsEachWay = 0.5f;

    Brindle::Interpolation::Tween<float> _size = Brindle::Interpolation::Tween<>::Float();
};
