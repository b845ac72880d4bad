/*
 * Keeps two fixed-size tables of function pointers, each filled from the front without duplicates,
 * and calls their entries in slot order.
 */
#include "engine/core/PhysicsStep.h"

namespace Engine {

namespace {
PhysicsStep::Function g_steps[PhysicsStep::kMaxSteps] = {};
PhysicsStep::PoseFunction g_poses[PhysicsStep::kMaxSteps] = {};

// Entries are never removed, so the first null slot marks the end of the list.
template <typename F>
void Add(F (&list)[PhysicsStep::kMaxSteps], F f) {
    for (F& slot : list) {
        if (slot == f) return;
        if (!slot) {
            slot = f;
            return;
        }
    }
}
} // namespace

void PhysicsStep::Install(Function step) {
    Add(g_steps, step);
}

void PhysicsStep::InstallPoseUpdate(PoseFunction update) {
    Add(g_poses, update);
}

void PhysicsStep::Run(float seconds) {
    for (Function step : g_steps)
        if (step) step(seconds);
}

void PhysicsStep::RunPoseUpdates() {
    for (PoseFunction update : g_poses)
        if (update) update();
}

} // namespace Engine
