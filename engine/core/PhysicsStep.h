#pragma once

namespace Engine {

// The world steps that follow each fixed step's FixedUpdate, and the pose update that follows a
// frame's last fixed step. The physics modules install them when first used, so the frame loop
// runs physics without the engine core linking a physics library (the browser build has none).
class PhysicsStep {
public:
    using Function = void (*)(float seconds);
    using PoseFunction = void (*)();

    // Each world (3D, 2D) installs its step once; installing the same function again keeps one.
    // At most kMaxSteps functions of each kind.
    static constexpr int kMaxSteps = 4;
    static void Install(Function step);
    static void InstallPoseUpdate(PoseFunction update);
    // Runs the installed steps, in the order they were installed, for `seconds` of simulated time.
    static void Run(float seconds);
    // Once per frame after its fixed steps: bodies that smooth their drawn pose between steps
    // place their transforms.
    static void RunPoseUpdates();
};

} // namespace Engine
