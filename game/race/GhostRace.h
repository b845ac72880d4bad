#pragma once

#include "game/race/GhostRun.h"
#include "game/race/GhostStore.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <string>

class DemoManager;
class GhostClimber;
class Staircase;

namespace Engine {
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// Races the player against its best run of this race (RaceKey::Current()). While the race runs it
// records the player's stair count at each award, and the ghost climber `_ghost` replays the best
// run kept in GhostStore: at race time t it climbs to the count that run had at t. A race with no
// finished run yet, no key, or the ghost switched off in GameSettings shows no ghost (`_ghost`'s
// object is switched off; the setting is followed until the race starts).
//
// The frame the race is decided, a player who finished has its run kept (the ghost when faster,
// see GhostStore), and when there was a ghost, `_winText` and `_defeatText` say how the race went
// against it, on two lines: "3.2 s ahead of" / "0.4 s behind" / "Level with", then "your best run
// of this race".
class GhostRace : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<GhostRace>& fields);

    // The best run replayed in this race; null when there is none.
    const GhostRun* Best() const { return _best ? &*_best : nullptr; }
    bool GhostShown() const;
    // The run recorded so far.
    const GhostRun& Recorded() const { return _run; }
    // The end screen's line about the ghost; empty when there is nothing to say.
    const std::string& Verdict() const { return _verdict; }

    // "3.2 s ahead of\nyour best run of this race" for a race `gained` seconds faster than the
    // best, and so on.
    static std::string DescribeGap(float gained);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    static constexpr std::size_t VERDICT_RESERVED = 64;
    static void FormatGap(float gained, char (&text)[VERDICT_RESERVED]);
    void Decide();

    Engine::Ref<DemoManager> _manager;
    Engine::Ref<Staircase> _playerStairs;
    Engine::Ref<GhostClimber> _ghost;
    Engine::Ref<Engine::Text> _winText;
    Engine::Ref<Engine::Text> _defeatText;

    std::string _key;
    GhostStore _store;
    std::optional<GhostRun> _best;
    GhostRun _run;
    int _stairsSeen = 0;
    bool _decided = false;
    std::string _verdict;
};
