/*
 * Gathers the outcome of a decided race once, records it and offers it for sharing. During the
 * race OnVerdict tracks the highest multiplier; after the decision Update calls Record, which
 * fills `_outcome` from the manager, the summary and the seed. That outcome goes to DailyResults
 * for a day's race and to PlayerStats for any race, and Share later builds its line from it.
 * `_decidedSeen` and `_recorded` mark the steps and keep them in order.
 */
#include "game/race/RaceResults.h"

#include "game/race/DailyResults.h"
#include "game/race/DemoManager.h"
#include "game/race/PlayerStats.h"
#include "game/race/RaceSeed.h"
#include "game/race/RaceStandings.h"
#include "game/race/RaceSummary.h"
#include "game/settings/Difficulty.h"
#include "game/stairs/Climber.h"
#include "game/words/WordChecker.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/services/Sharing.h"
#include "engine/ui/Text.h"

#include <algorithm>

void RaceResults::Reflect(Engine::Fields<RaceResults>& fields) {
    fields.Name("RaceResults");
    fields.Field("_manager", &RaceResults::_manager);
    fields.Field("_summary", &RaceResults::_summary);
    fields.Field("_checker", &RaceResults::_checker);
    fields.Field("_winSeed", &RaceResults::_winSeed);
    fields.Field("_defeatSeed", &RaceResults::_defeatSeed);
    fields.Field("_winShared", &RaceResults::_winShared);
    fields.Field("_defeatShared", &RaceResults::_defeatShared);
    fields.Method("Share", &RaceResults::Share);
}

// Works from the outcome alone. One word, a multiplier of 2 and a streak of 5 end the line with ",
// 1 word, best streak x2 (5)". The time is left out for a player who did not finish.
std::string RaceResults::ShareLine(const Outcome& outcome) {
    std::string line = "Word Race ";
    line += outcome.day ? "daily " + outcome.day->ToString() : "seed " + std::to_string(outcome.seed);
    if (outcome.practice) line += " (practice)";
    line += ": " + RaceStandings::Ordinal(outcome.place);
    if (outcome.seconds) line += " in " + RaceSummary::FormatTime(*outcome.seconds);
    line += ", " + std::to_string(outcome.words) + (outcome.words == 1 ? " word" : " words");
    line += ", best streak x" + std::to_string(outcome.multiplier) + " (" +
            std::to_string(outcome.bestStreak) + ")";
    return line;
}

void RaceResults::Awake() {
    if (WordChecker* checker = _checker.Get())
        checker->OnWordSubmitted.Subscribe(this, &RaceResults::OnVerdict);
    if (!_manager)
        Engine::Debug::LogWarning("RaceResults \"" + name() + "\" has no _manager: it keeps no results");
}

void RaceResults::OnDestroy() {
    if (WordChecker* checker = _checker.Get())
        checker->OnWordSubmitted.Unsubscribe(this, &RaceResults::OnVerdict);
}

void RaceResults::OnVerdict(bool accepted) {
    // Words accepted after the decision has been noticed no longer raise the multiplier, so the
    // recorded figure stays that of the race.
    if (_decidedSeen || !accepted) return;
    // The checker holds just the current multiplier, which may fall again, so the peak is kept
    // here.
    if (const WordChecker* checker = _checker.Get())
        _multiplier = std::max(_multiplier, static_cast<int>(checker->CurrentBonusStairsMultiplier()));
}

void RaceResults::Update() {
    const DemoManager* manager = _manager.Get();
    if (_recorded || !manager || !manager->GameOver()) return;
    // The decision's own frame passes first; the record comes in the next.
    if (!_decidedSeen) {
        _decidedSeen = true;
        return;
    }
    Record();
}

void RaceResults::Record() {
    // Set first so that Update does not record the race twice; it also opens Share. The manager is
    // used untested below because Update has just found it present.
    _recorded = true;
    const DemoManager* manager = _manager.Get();
    const RaceSummary* summary = _summary.Get();
    const bool finished = manager->Player() && manager->Player()->FinishLineReached();
    Outcome& o = _outcome;
    o.day = RaceSeed::Day();
    o.seed = RaceSeed::Current();
    // A place below 1 becomes 1. That alone does not make a win, since `race.won` also asks that
    // the player finished.
    o.place = std::max(1, manager->Place());
    if (finished) o.seconds = manager->RaceSeconds();
    o.words = summary ? static_cast<int>(summary->WordsFound().size()) : 0;
    o.bestStreak = summary ? summary->BestStreak() : 0;
    o.multiplier = _multiplier;

    std::string seedText = "Seed " + std::to_string(o.seed);
    if (o.day) {
        DailyResults::Result result{o.place, o.seconds, o.words, o.bestStreak, o.multiplier};
        // DailyResults::Record comes before the stats because its answer decides `practice`, which
        // the label and `dailyResult` both depend on.
        o.practice = !DailyResults::Record(*o.day, result);
        // "Daily", not "Daily race": the line fits under Share at the large text size.
        seedText = "Daily " + o.day->ToString() + (o.practice ? ": practice" : ": your result");
    }
    PlayerStats::Race race;
    race.level = Difficulty::Current();
    race.won = finished && o.place == 1;
    race.bestStreak = o.bestStreak;
    // The first of equally long words is kept. With no summary the word stays empty, and
    // PlayerStats::Add passes over it.
    if (summary)
        for (const std::string& word : summary->WordsFound())
            if (word.size() > race.longestWord.size()) race.longestWord = word;
    // False for a seeded race and for a practice run, so neither adds to the dailies played.
    race.dailyResult = o.day && !o.practice;
    PlayerStats::Record(race);
    SetBoth(_winSeed, _defeatSeed, seedText);
    SetBoth(_winShared, _defeatShared, "");
}

void RaceResults::SetBoth(const Engine::Ref<Engine::Text>& win, const Engine::Ref<Engine::Text>& defeat,
                          const std::string& text) {
    // A target that is not set is skipped, so either one may be missing.
    for (const auto& target : {win, defeat})
        if (Engine::Text* t = target.Get()) t->SetText(text);
}

void RaceResults::Share() {
    // Before the record `_outcome` still holds its starting values, which are no result to share.
    if (!_recorded) return;
    const std::string line = ShareLine(_outcome);
    const Engine::Sharing::Outcome how =
        Engine::Sharing::Share({line, RaceSeed::Query(), RaceSeed::Arguments()});
    // Logged whatever the outcome, so the line can be read there even when sharing failed.
    Engine::Debug::Log("share: " + line);
    const char* told = "";
    switch (how) {
    case Engine::Sharing::Outcome::Shared:
        told = "Shared";
        break;
    case Engine::Sharing::Outcome::Copied:
        told = "Copied";
        break;
    case Engine::Sharing::Outcome::Failed:
        told = "Cannot share here";
        break;
    case Engine::Sharing::Outcome::None:
        told = "Printed";
        break;
    }
    SetBoth(_winShared, _defeatShared, told);
}
