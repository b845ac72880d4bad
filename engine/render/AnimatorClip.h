#pragma once

#include "engine/render/AnimatorSwing.h"

#include <string>
#include <vector>

namespace Engine {

template <typename T>
struct Fields;

// A state of an Animator: entered when its trigger fires (the state's name when no trigger is
// given), playing its swings until another state is entered.
struct AnimatorClip {
    static void Reflect(Fields<AnimatorClip>& fields);

    std::string state;
    std::string trigger;
    std::vector<AnimatorSwing> swings;

    const std::string& TriggerName() const { return trigger.empty() ? state : trigger; }
};

} // namespace Engine
