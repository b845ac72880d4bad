/*
 * Shows or hides the how-to-play panel and moves the finger along its path. Start settles the
 * timings and decides whether the panel opens; Update then turns `_clock` into a position between
 * two path points. The panel's own active flag serves as the open state.
 */
#include "game/race/HowToPlay.h"

#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/settings/GameSettings.h"

#include <algorithm>
#include <cmath>

void HowToPlay::Reflect(Engine::Fields<HowToPlay>& fields) {
    fields.Name("HowToPlay");
    fields.Field("_panel", &HowToPlay::_panel);
    fields.Field("_finger", &HowToPlay::_finger);
    fields.Field("_path", &HowToPlay::_path);
    fields.Field("_secondsPerLeg", &HowToPlay::_secondsPerLeg);
    fields.Field("_restSeconds", &HowToPlay::_restSeconds);
    fields.Method("Open", &HowToPlay::Open);
    fields.Method("Close", &HowToPlay::Close);
}

void HowToPlay::Start() {
    // Keeps the cycle above zero, since Update divides by the leg time and takes a remainder by
    // the cycle.
    _secondsPerLeg = std::max(0.05f, _secondsPerLeg);
    _restSeconds = std::max(0.0f, _restSeconds);
    if (ShowOnStart) {
        // Static, so it would outlive the scene; spent here, it does not open the panel again
        // after a reload.
        ShowOnStart = false;
        Open();
    } else if (Engine::GameObject* panel = _panel.Get()) {
        panel->SetActive(false);
    }
}

bool HowToPlay::IsOpen() const {
    const Engine::GameObject* panel = _panel.Get();
    return panel && panel->activeSelf();
}

void HowToPlay::Open() {
    _clock = 0.0f;
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(true);
}

void HowToPlay::Close() {
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(false);
    if (GameSettings::Current().howToPlaySeen) return;
    GameSettings settings = GameSettings::Current();
    settings.howToPlaySeen = true;
    GameSettings::Change(settings);
}

void HowToPlay::Update() {
    Engine::RectTransform* finger = _finger.Get();
    if (!IsOpen() || !finger || _path.size() < 2) return;
    const float legs = static_cast<float>(_path.size() - 1);
    const float cycle = legs * _secondsPerLeg + _restSeconds;
    _clock = std::fmod(_clock + Engine::Time::unscaledDeltaTime(), cycle);
    const float along = std::min(_clock / _secondsPerLeg, legs);
    // Four points, 0.45 s legs and a 0.8 s rest make a 2.15 s cycle. At 0.6 s `along` is 1.33, a
    // third of the way from point 1 to 2. In the rest it holds at 3, and the cap to leg 2 keeps
    // the finger on the last point.
    const auto leg = std::min(static_cast<std::size_t>(along), _path.size() - 2);
    finger->SetAnchoredPosition(
        Engine::Vector2::Lerp(_path[leg], _path[leg + 1], along - static_cast<float>(leg)));
}
