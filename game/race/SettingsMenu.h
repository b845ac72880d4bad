#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class GameObject;
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// The settings panel of the start screen: scene buttons call Open, Close and the toggles; each
// toggle changes GameSettings at once (applied and saved) and its label reads "Sound: On" or
// "Sound: Off" ("Text size: Large" or "Normal"). The difficulty stays on the start panel's own picker.
class SettingsMenu : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<SettingsMenu>& fields);

    void Open();
    void Close();
    void ToggleSound();
    void ToggleHaptics();
    void ToggleReducedMotion();
    void ToggleGhost();
    void ToggleTextSize();

protected:
    void Awake() override;

private:
    void Paint();

    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::Text> _soundLabel;
    Engine::Ref<Engine::Text> _hapticsLabel;
    Engine::Ref<Engine::Text> _reducedMotionLabel;
    Engine::Ref<Engine::Text> _ghostLabel;
    Engine::Ref<Engine::Text> _textSizeLabel;
};
