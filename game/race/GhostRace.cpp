#include "game/race/GhostRace.h"

#include "game/race/DemoManager.h"
#include "game/race/RaceKey.h"
#include "game/settings/GameSettings.h"
#include "game/stairs/Climber.h"
#include "game/stairs/FinishLine.h"
#include "game/stairs/GhostClimber.h"
#include "game/stairs/Staircase.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void GhostRace::Reflect(Engine::Fields<GhostRace>& fields) {
    fields.Name("GhostRace");
    fields.Field("_manager", &GhostRace::_manager);
    fields.Field("_playerStairs", &GhostRace::_playerStairs);
    fields.Field("_ghost", &GhostRace::_ghost);
    fields.Field("_winText", &GhostRace::_winText);
    fields.Field("_defeatText", &GhostRace::_defeatText);
}

// Into the caller's buffer, so that the deciding frame allocates nothing. The second line names
// what the gap is against, the best run of this very race, since the summary beside it shows the
// best time of every race on the level and a bare "your best" reads as either. Two short lines
// rather than one long one: held sideways or with large text a line holds some 25 characters.
void GhostRace::FormatGap(float gained, char (&text)[VERDICT_RESERVED]) {
    static constexpr const char* against = "your best run of this race";
    // What the end screen shows in tenths decides "level": 0.04 s either way reads as 0.0.
    const long tenths =
        std::isfinite(gained) ? std::lround(std::fabs(static_cast<double>(gained)) * 10.0) : 0;
    if (tenths == 0)
        std::snprintf(text, sizeof text, "Level with\n%s", against);
    else
        std::snprintf(text, sizeof text, "%ld.%ld s %s\n%s", tenths / 10, tenths % 10,
                      gained > 0.0f ? "ahead of" : "behind", against);
}

std::string GhostRace::DescribeGap(float gained) {
    char text[VERDICT_RESERVED];
    FormatGap(gained, text);
    return text;
}

void GhostRace::Awake() {
    if (!_manager)
        Engine::Debug::LogWarning("GhostRace \"" + name() + "\" has no _manager: it records no ghost");
    _key = RaceKey::Current();
    if (!_key.empty()) {
        _store = GhostStore::Load();
        if (const GhostRun* best = _store.Find(_key)) _best = *best;
    }
    _verdict.reserve(VERDICT_RESERVED);
    for (const auto& target : {_winText, _defeatText})
        if (Engine::Text* t = target.Get()) {
            t->Reserve(VERDICT_RESERVED);
            t->SetText("");
        }
    if (GhostClimber* ghost = _ghost.Get()) ghost->gameObject().SetActive(GhostShown());
}

bool GhostRace::GhostShown() const {
    return _best && GameSettings::Current().ghost && _ghost;
}

// Every finish line is awake by now, so the run has room for every award the race can give.
void GhostRace::Start() {
    const std::size_t awards = static_cast<std::size_t>(std::max(1, FinishLine::MaxStairsCount));
    _run.Reserve(std::min(awards, GhostRun::MAX_SAMPLES));
    if (!_key.empty()) _store.Prepare(_key, _run.Capacity());
}

// After the frame's awards and the manager's clock, so each award is stamped with the race time
// of the frame that gave it.
void GhostRace::LateUpdate() {
    const DemoManager* manager = _manager.Get();
    if (_decided || !manager) return;
    const float seconds = manager->RaceSeconds();
    if (!manager->RaceStarted()) {
        if (GhostClimber* ghost = _ghost.Get(); ghost && ghost->gameObject().activeSelf() != GhostShown())
            ghost->gameObject().SetActive(GhostShown());
    } else if (const Staircase* stairs = _playerStairs.Get()) {
        const int count = stairs->StairsCount();
        if (count > _stairsSeen) _run.Add(seconds, count);
        _stairsSeen = count;
    }
    if (GhostClimber* ghost = _ghost.Get(); ghost && _best) ghost->SetStairs(_best->StairsAt(seconds));
    if (manager->GameOver()) Decide();
}

void GhostRace::Decide() {
    _decided = true;
    const DemoManager* manager = _manager.Get();
    const Climber* player = manager->Player();
    if (!player || !player->FinishLineReached() || !_run.Finish(manager->RaceSeconds())) return;
    if (!_key.empty()) _store.Record(_key, _run);
    if (!_best) return;
    char text[VERDICT_RESERVED];
    FormatGap(_best->FinishSeconds() - _run.FinishSeconds(), text);
    _verdict.assign(text); // into room made when waking
    for (const auto& target : {_winText, _defeatText})
        if (Engine::Text* t = target.Get()) t->SetText(_verdict);
}
