#pragma once

namespace Engine {

// The world step that follows each fixed step's FixedUpdate. The physics module installs it when
// it is first used, so the frame loop runs physics without the engine core linking a physics
// library (the browser build has none).
class PhysicsStep {
public:
    using Function = void (*)(float seconds);

    static void Install(Function step);
    // Runs the installed step, if any, for `seconds` of simulated time.
    static void Run(float seconds);
};

} // namespace Engine
