#pragma once

namespace Engine {

// Class-wide values of the layers above the engine (a finish line's stair count, the switch that
// turns every touch handler off) live as long as the process. Their owners register how to put
// them back to their start-up values, and the test harness does so around every test, so that no
// test sees what another left behind. The engine itself never calls these.
class ClassState {
public:
    using ResetFunction = void (*)();

    // Registering the same function again keeps one registration.
    static void RegisterReset(ResetFunction reset);
    // Runs every registered reset, in registration order.
    static void ResetAll();
};

} // namespace Engine
