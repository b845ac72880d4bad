// A drag followed by a touch handler: the press, the moves and the release as events, with the
// positions in screen pixels. The harness presses the pointer; a finger or the mouse take the
// same path in the game.
#include "docs/library/examples/Expect.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "lib/controls/ControlsTypes.h"
#include "lib/controls/TouchHandler.h"

#include <cstdio>
#include <string>

using namespace Engine;
using Brindle::Controls::TouchHandler;

int main() {
    Harness h; // 1080 x 1920 pixels
    Brindle::Controls::RegisterControlsTypes();
    // guide:begin
    // The lower half of the screen takes presses; one above it is refused up to its release.
    h.LoadSceneText(R"({"objects": [
        {"id": "pad", "name": "Pad", "components": [
            {"type": "TouchHandler", "_inputBoundaries": {"TopMargin": 0.5}}]}]})");
    TouchHandler& pad = *GameObject::Find("Pad")->GetComponent<TouchHandler>();

    std::string trace;
    pad.OnTouchDown.Subscribe([&] { trace += "down "; });
    pad.OnTouchMoved.Subscribe([&] { trace += "moved "; });
    pad.OnTouchUp.Subscribe([&] { trace += "up "; });

    h.PointerDown({500, 400});
    h.Step(); // each report comes in the frame that sees the input
    h.PointerMove({700, 450});
    h.Step();
    h.PointerUp({700, 450});
    h.Step();
    const Vector2 dragged = pad.CurrentPixelPosition() - pad.FirstPixelPosition(); // (200, 50)

    h.PointerDown({500, 1500}); // in the top half: nothing is reported
    h.Step();
    // guide:end
    std::printf("trace: %sdragged (%.0f, %.0f)\n", trace.c_str(), dragged.x, dragged.y);
    Expect(trace == "down moved up ",
           "a drag to be reported as down, moved, up, and the refused press not at all");
    Expect(dragged.x == 200.0f && dragged.y == 50.0f, "the drag measured in screen pixels");
}
