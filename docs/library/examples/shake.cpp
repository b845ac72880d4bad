// A camera rig shaken by a hit: the trauma the preset adds, the strength it gives, and the calm
// that follows, in a headless scene.
#include "docs/library/examples/Expect.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "lib/shake/ShakeTypes.h"
#include "lib/shake/Shaker.h"

#include <cstdio>

using namespace Engine;
using Brindle::Shake::Shaker;

int main() {
    Harness h; // a headless engine stepping 1/60 s frames; the game runs the same scene in a window
    Brindle::Shake::RegisterShakeTypes();
    // In a game the preset is a file under assets/; here it is written in place.
    AssetDatabase::AddVirtualFile("shake/hit.json",
                                  R"({"type": "ShakerPreset", "_stress": 0.5, "_recoverySpeed": 1})");
    // guide:begin
    // The shaker sits on a child of the rig, so the rig keeps the real placement and the
    // shaker owns only the child's local offset and turn.
    h.LoadSceneText(R"({"objects": [
        {"id": "rig", "name": "Rig", "position": [0, 2, -5]},
        {"id": "cam", "name": "Camera", "parent": "rig", "components": [
            {"type": "Shaker", "_preset": {"asset": "shake/hit.json"}}]}]})");
    Shaker* shaker = GameObject::Find("Camera")->GetComponent<Shaker>();

    shaker->Shake(false); // adds the preset's stress, 0.5, to the trauma (capped at 1)
    shaker->Shake(false); // a second hit: 1
    h.StepSeconds(0.5f);  // recovering at 1 per second
    const float trauma = shaker->Trauma();
    h.StepSeconds(1.0f); // calm again: the child back at the rig's placement
                         // guide:end
    const Vector3 rest = shaker->transform().localPosition();
    std::printf("trauma after 0.5 s: %.2f, after 1.5 s: %.2f, offset (%.2f, %.2f, %.2f)\n", trauma,
                shaker->Trauma(), rest.x, rest.y, rest.z);
    Expect(trauma > 0.45f && trauma < 0.55f, "two hits to cap at 1 and half a second to take 0.5 off");
    Expect(shaker->Trauma() == 0.0f, "the trauma to have recovered fully");
    Expect(rest.x == 0.0f && rest.y == 0.0f && rest.z == 0.0f, "no offset at zero trauma");
}
