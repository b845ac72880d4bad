/*
 * Builds the statistics text from saved results and shows it in a panel that starts hidden. Open
 * calls Describe each time, which loads the three stores anew, so nothing is kept here between
 * openings and a race finished since the last one is counted.
 */
#include "game/race/StatsMenu.h"

#include "game/race/BestTimes.h"
#include "game/race/CalendarDay.h"
#include "game/race/DailyResults.h"
#include "game/race/PlayerStats.h"
#include "game/race/RaceSummary.h"
#include "game/settings/Difficulty.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <cctype>

void StatsMenu::Reflect(Engine::Fields<StatsMenu>& fields) {
    fields.Name("StatsMenu");
    fields.Field("_panel", &StatsMenu::_panel);
    fields.Field("_body", &StatsMenu::_body);
    fields.Method("Open", &StatsMenu::Open);
    fields.Method("Close", &StatsMenu::Close);
}

void StatsMenu::Awake() {
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(false);
}

std::string StatsMenu::Describe() {
    const PlayerStats stats = PlayerStats::Load();
    const BestTimes best = BestTimes::Load();
    const DailyResults daily = DailyResults::Load();
    std::string text;
    for (const Difficulty::Level level :
         {Difficulty::Level::Easy, Difficulty::Level::Normal, Difficulty::Level::Hard}) {
        // One block per difficulty with a blank line after it, for example "Normal: 1 race, 0
        // wins", then "best time 1:05.3", or "best time none yet" when no time is stored.
        const PlayerStats::Level& counts = stats.At(level);
        const std::optional<float> time = best.Best(level);
        text += std::string(Difficulty::Name(level)) + ": " + std::to_string(counts.races) +
                (counts.races == 1 ? " race, " : " races, ") + std::to_string(counts.wins) +
                (counts.wins == 1 ? " win" : " wins") + "\nbest time " +
                (time ? RaceSummary::FormatTime(*time) : std::string("none yet")) + "\n\n";
    }
    std::string word = stats.longestWord;
    // toupper is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char first. The change is made on a copy, byte by byte.
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text += "Best streak: " + std::to_string(stats.bestStreak) + (stats.bestStreak == 1 ? " word" : " words");
    text += "\nLongest word: " + (word.empty() ? std::string("none yet") : word);
    // The run of days depends on the date, so today is passed in at each call.
    text += "\nDays in a row: " + std::to_string(daily.DaysInRow(CalendarDay::Today()));
    text += "\nDailies played: " + std::to_string(stats.dailiesPlayed);
    return text;
}

void StatsMenu::Open() {
    // The text is set before the panel is switched on, so the former figures are not shown first.
    if (Engine::Text* body = _body.Get()) body->SetText(Describe());
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(true);
}

void StatsMenu::Close() {
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(false);
}
