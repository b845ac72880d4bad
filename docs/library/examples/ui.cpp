// A pause window that opens a quarter of a second after it is asked to, and says so through its
// events, in a headless scene.
#include "docs/library/examples/Expect.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "lib/ui/UITypes.h"
#include "lib/ui/WindowUI.h"

#include <cstdio>

using namespace Engine;
using Brindle::UI::WindowUI;

int main() {
    Harness h;
    Brindle::UI::RegisterUITypes();
    // guide:begin
    // The window switches the Canvas on its own object; it starts hidden here.
    h.LoadSceneText(R"({"objects": [
        {"id": "pause", "name": "Pause", "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "enabled": false},
            {"type": "WindowUI", "_defaultOpenDelay": 0.25}]}]})");
    WindowUI& window = *GameObject::Find("Pause")->GetComponent<WindowUI>();
    Canvas& canvas = *GameObject::Find("Pause")->GetComponent<Canvas>();

    bool opened = false;
    window.OnOpened.Subscribe([&] { opened = true; });
    window.Open(); // OnOpening now; the canvas and OnOpened after 0.25 s
    h.StepSeconds(0.1f);
    const bool earlyShown = canvas.enabled();
    h.StepSeconds(0.2f);
    // guide:end
    std::printf("shown after 0.1 s: %d; after 0.3 s: %d, opened %d\n", earlyShown, canvas.enabled(), opened);
    Expect(!earlyShown, "the canvas to stay off while the delay runs");
    Expect(canvas.enabled() && opened, "the window to open once its delay is over");
}
