/*
 * Switches the race between a daily one and fresh ones, and shows which is up. RaceSeed holds the
 * choice: Toggle changes it and reloads the active scene, and Paint reads it when the scene wakes
 * to fill in the label and the status panel. Update then keeps the start panel's objects in step
 * with the start button.
 */
#include "game/race/DailyRaceButton.h"

#include "game/race/DailyResults.h"
#include "game/race/RaceResults.h"
#include "game/race/RaceSeed.h"
#include "game/race/RaceStandings.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

void DailyRaceButton::Reflect(Engine::Fields<DailyRaceButton>& fields) {
    fields.Name("DailyRaceButton");
    fields.Field("_label", &DailyRaceButton::_label);
    fields.Field("_statusPanel", &DailyRaceButton::_statusPanel);
    fields.Field("_status", &DailyRaceButton::_status);
    fields.Field("_startButton", &DailyRaceButton::_startButton);
    fields.Field("_startPanel", &DailyRaceButton::_startPanel);
    fields.Method("Toggle", &DailyRaceButton::Toggle);
}

void DailyRaceButton::Awake() {
    Paint();
}

void DailyRaceButton::Paint() {
    const std::optional<CalendarDay> day = RaceSeed::Day();
    if (Engine::Text* label = _label.Get()) label->SetText(day ? "Fresh race" : "Daily race");
    if (Engine::GameObject* panel = _statusPanel.Get()) panel->SetActive(day.has_value() && _shown);
    if (!day) return;
    std::string text = "Daily race " + day->ToString();
    // Kept in a local: Find points into the results it is asked of.
    const DailyResults results = DailyResults::Load();
    // Short enough for one line of the panel at the large text size on a 360 px phone.
    if (const DailyResults::Result* result = results.Find(*day))
        text += "\nPlayed " + RaceStandings::Ordinal(result->place) + ": now practice";
    if (Engine::Text* status = _status.Get()) status->SetText(text);
}

// `_shown` holds the last state seen, so objects are switched only in a frame where the start
// button changes. An unset start button counts as hidden.
void DailyRaceButton::Update() {
    const Engine::GameObject* start = _startButton.Get();
    const bool shown = start && start->activeSelf();
    if (shown == _shown) return;
    _shown = shown;
    for (const auto& object : _startPanel)
        if (Engine::GameObject* o = object.Get()) o->SetActive(shown);
    // This panel also needs a daily race, so it stays hidden in a fresh one even when the start
    // button returns.
    if (Engine::GameObject* panel = _statusPanel.Get())
        panel->SetActive(shown && RaceSeed::Day().has_value());
}

void DailyRaceButton::Toggle() {
    if (RaceSeed::Day())
        RaceSeed::UseFresh();
    else
        RaceSeed::UseDaily(CalendarDay::Today());
    // The choice is made before the load, because Awake in the reloaded scene paints from it.
    Engine::SceneManager::LoadScene(Engine::SceneManager::GetActiveScene().buildIndex());
}
