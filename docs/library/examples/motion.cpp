// A ball that follows a moving block on x only, with smoothing: the Follow component of the
// motion helpers, in a headless scene.
#include "docs/library/examples/Expect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "lib/miscellaneous/Follow.h"
#include "lib/miscellaneous/MiscellaneousTypes.h"

#include <cmath>
#include <cstdio>

using namespace Engine;

int main() {
    Harness h;
    Brindle::Miscellaneous::RegisterMiscellaneousTypes();
    // guide:begin
    // The offset to the target is taken when the follower wakes: here 2 units behind on z,
    // which stays as it is because only x follows.
    h.LoadSceneText(R"({"objects": [
        {"id": "leader", "name": "Leader", "position": [0, 0, 0]},
        {"id": "ball", "name": "Ball", "position": [0, 0, -2], "components": [
            {"type": "Follow", "_target": {"ref": "leader", "component": "Transform"},
             "_followX": true, "_xOptions": {"SmoothTime": 0.2}}]}]})");
    Transform& leader = GameObject::Find("Leader")->transform();
    Transform& ball = GameObject::Find("Ball")->transform();

    leader.SetPosition(Vector3(4, 1, 3));
    h.Step(); // smoothing: the ball has only started to move
    const float firstStep = ball.position().x;
    h.StepSeconds(2.0f); // ten smoothing times later it has caught up on x
                         // guide:end
    const Vector3 end = ball.position();
    std::printf("x after one frame %.2f; after 2 s (%.2f, %.2f, %.2f)\n", firstStep, end.x, end.y, end.z);
    Expect(firstStep > 0.0f && firstStep < 1.0f, "smoothing to spread the move over frames");
    Expect(std::fabs(end.x - 4.0f) < 0.05f, "x to reach the leader's x");
    Expect(end.y == 0.0f && end.z == -2.0f, "the axes that do not follow to stay put");
}
