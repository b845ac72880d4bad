#include "engine/core/PhysicsStep.h"

namespace Engine {

namespace {
PhysicsStep::Function g_step = nullptr;
}

void PhysicsStep::Install(Function step) {
    g_step = step;
}

void PhysicsStep::Run(float seconds) {
    if (g_step) g_step(seconds);
}

} // namespace Engine
