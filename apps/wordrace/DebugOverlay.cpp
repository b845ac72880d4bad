/*
 * Keeps the frame-rate label and the global gizmo switch on one flag. The start value and the
 * toggle key both go through SetShown, so the two cannot drift apart.
 */
#include "apps/wordrace/DebugOverlay.h"

#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/GameObject.h"
#include "lib/ui/FpsDisplay.h"

using Brindle::DebugUtilities::FpsDisplay;

void DebugOverlay::Reflect(Engine::Fields<DebugOverlay>& fields) {
    fields.Name("DebugOverlay");
}

DebugOverlay* DebugOverlay::Install(bool shown) {
    Engine::GameObject* holder = Engine::GameObject::Create("Debug Overlay");
    Engine::Object::DontDestroyOnLoad(holder);
    // Added before SetShown runs, which looks the label up on this same object and skips it when
    // absent.
    holder->AddComponent<FpsDisplay>();
    auto* overlay = holder->AddComponent<DebugOverlay>();
    overlay->SetShown(shown);
    return overlay;
}

void DebugOverlay::SetShown(bool shown) {
    _shown = shown;
    if (auto* fps = GetComponent<FpsDisplay>()) fps->SetEnabled(shown);
    Engine::Gizmos::SetEnabled(shown);
}

void DebugOverlay::Update() {
    if (Engine::Input::GetKeyDown(TOGGLE_KEY)) SetShown(!_shown);
}
