#pragma once

#include "game/race/CalendarDay.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <optional>
#include <string>

class DemoManager;
class RaceSummary;
class WordChecker;

namespace Engine {
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// What a decided race leaves behind: the day's result of a daily race (DailyResults; later
// races that day are practice and say so), the player's stats (PlayerStats), the race's seed
// in small print on both end windows (`_winSeed`, `_defeatSeed`), and the line the end
// screen's Share button passes on (Engine::Sharing), with what became of it in `_winShared` /
// `_defeatShared` ("Copied"). The files are written in the frame after the decision, so the
// frame that decides the race reads and writes none.
class RaceResults : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<RaceResults>& fields);

    struct Outcome {
        std::optional<CalendarDay> day; // a daily race
        std::uint32_t seed = 0;
        bool practice = false; // a daily race after the day's result
        int place = 0;
        std::optional<float> seconds; // empty: the player did not finish
        int words = 0;
        int bestStreak = 0;
        int multiplier = 1;
    };

    // "Word Race daily 2027-01-05: 1st in 0:52.3, 18 words, best streak x5 (9)";
    // "Word Race seed 77: 3rd, 4 words, best streak x3 (2)" for a race not finished.
    static std::string ShareLine(const Outcome& outcome);

    void Share();

    bool Recorded() const { return _recorded; }
    const Outcome& LastOutcome() const { return _outcome; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnVerdict(bool accepted);
    void Record();
    void SetBoth(const Engine::Ref<Engine::Text>& win, const Engine::Ref<Engine::Text>& defeat,
                 const std::string& text);

    Engine::Ref<DemoManager> _manager;
    Engine::Ref<RaceSummary> _summary;
    Engine::Ref<WordChecker> _checker;
    Engine::Ref<Engine::Text> _winSeed;
    Engine::Ref<Engine::Text> _defeatSeed;
    Engine::Ref<Engine::Text> _winShared;
    Engine::Ref<Engine::Text> _defeatShared;

    int _multiplier = 1;
    bool _decidedSeen = false;
    bool _recorded = false;
    Outcome _outcome;
};
