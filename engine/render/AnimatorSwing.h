#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"

namespace Engine {

class Transform;
template <typename T>
struct Fields;

// One moving part of an animator state: the part turns back and forth about `axis` by up to
// `degrees`, `cyclesPerSecond` times a second, and bobs by `lift` (local units) twice per cycle.
// `phase` (fraction of a cycle) sets one part against another: legs at 0 and 0.5 alternate.
struct AnimatorSwing {
    static void Reflect(Fields<AnimatorSwing>& fields);

    Ref<Transform> part;
    Vector3 axis = Vector3::right();
    float degrees = 30.0f;
    float cyclesPerSecond = 2.0f;
    float phase = 0.0f;
    Vector3 lift = Vector3::zero();
};

} // namespace Engine
