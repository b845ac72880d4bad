/*
 * Shows and changes the player's settings from a panel that starts hidden. GameSettings holds the
 * values and the menu keeps no copy between calls: a toggle takes the current settings, flips one
 * field, hands the whole set to Change and calls Paint, which reads them back into the labels.
 */
#include "game/race/SettingsMenu.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/settings/GameSettings.h"

#include <string>

void SettingsMenu::Reflect(Engine::Fields<SettingsMenu>& fields) {
    fields.Name("SettingsMenu");
    fields.Field("_panel", &SettingsMenu::_panel);
    fields.Field("_soundLabel", &SettingsMenu::_soundLabel);
    fields.Field("_hapticsLabel", &SettingsMenu::_hapticsLabel);
    fields.Field("_reducedMotionLabel", &SettingsMenu::_reducedMotionLabel);
    fields.Field("_ghostLabel", &SettingsMenu::_ghostLabel);
    fields.Field("_textSizeLabel", &SettingsMenu::_textSizeLabel);
    // The methods the scene's buttons call are listed beside the fields; Paint is left out, as it
    // is called from within the class.
    fields.Method("Open", &SettingsMenu::Open);
    fields.Method("Close", &SettingsMenu::Close);
    fields.Method("ToggleSound", &SettingsMenu::ToggleSound);
    fields.Method("ToggleHaptics", &SettingsMenu::ToggleHaptics);
    fields.Method("ToggleReducedMotion", &SettingsMenu::ToggleReducedMotion);
    fields.Method("ToggleGhost", &SettingsMenu::ToggleGhost);
    fields.Method("ToggleTextSize", &SettingsMenu::ToggleTextSize);
}

void SettingsMenu::Awake() {
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(false);
    Paint();
}

// Painted before the panel is switched on, so it appears with the settings as they are now, even
// if they were changed elsewhere since the last Paint.
void SettingsMenu::Open() {
    Paint();
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(true);
}

void SettingsMenu::Close() {
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(false);
}

void SettingsMenu::ToggleSound() {
    // A copy, so that the new value goes through Change and the other settings pass along
    // unaltered.
    GameSettings settings = GameSettings::Current();
    settings.sound = !settings.sound;
    GameSettings::Change(settings);
    // Has to follow Change, because Paint reads GameSettings::Current again and would otherwise
    // show the old value.
    Paint();
}

void SettingsMenu::ToggleHaptics() {
    GameSettings settings = GameSettings::Current();
    settings.haptics = !settings.haptics;
    GameSettings::Change(settings);
    Paint();
}

void SettingsMenu::ToggleReducedMotion() {
    GameSettings settings = GameSettings::Current();
    settings.reducedMotion = !settings.reducedMotion;
    GameSettings::Change(settings);
    Paint();
}

void SettingsMenu::ToggleGhost() {
    GameSettings settings = GameSettings::Current();
    settings.ghost = !settings.ghost;
    GameSettings::Change(settings);
    Paint();
}

void SettingsMenu::ToggleTextSize() {
    GameSettings settings = GameSettings::Current();
    settings.largeText = !settings.largeText;
    GameSettings::Change(settings);
    Paint();
}

void SettingsMenu::Paint() {
    // A reference is enough here, since nothing is altered.
    const GameSettings& settings = GameSettings::Current();
    // Joins the name and the state, as in "Vibration: Off"; a label that is not set is skipped, so
    // a panel may leave some out.
    auto label = [](Engine::Ref<Engine::Text>& text, const char* name, bool on) {
        if (Engine::Text* t = text.Get()) t->SetText(std::string(name) + (on ? ": On" : ": Off"));
    };
    label(_soundLabel, "Sound", settings.sound);
    label(_hapticsLabel, "Vibration", settings.haptics);
    label(_reducedMotionLabel, "Reduced motion", settings.reducedMotion);
    label(_ghostLabel, "Race your best", settings.ghost);
    // Written apart from the others because its two states are "Large" and "Normal", not on and
    // off.
    if (Engine::Text* t = _textSizeLabel.Get())
        t->SetText(settings.largeText ? "Text size: Large" : "Text size: Normal");
}
