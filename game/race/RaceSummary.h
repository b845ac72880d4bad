#pragma once

#include "game/race/BestTimes.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <string>
#include <vector>

class DemoManager;
class WordChecker;

namespace Engine {
class GameObject;
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// The end screen's story of the race, written into both windows' `_winSummary` and
// `_defeatSummary` the frame the race is decided: the race time, the player's best time at the
// current difficulty (of every race on it), the longest run of accepted words and the words
// found. A player who finished has its time kept in BestTimes; when it beats the best so far (or
// is the first) the `_winNewBest` / `_defeatNewBest` objects are switched on. The race time runs
// from the end of the countdown; a defeat before the player finishes records nothing.
class RaceSummary : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<RaceSummary>& fields);

    const std::vector<std::string>& WordsFound() const { return _words; }
    int BestStreak() const { return _bestStreak; }
    bool NewBest() const { return _newBest; }
    const std::string& Summary() const { return _summary; }

    // "1:05.3", "0:42.0".
    static std::string FormatTime(float seconds);
    // Appends `words` to `text` as up to `lines` lines of at most `perLine` characters, each after
    // a "\n"; words past the last line are counted in its " and N more". `line` is scratch room.
    static void AppendWordLines(std::string& text, std::string& line, const std::vector<std::string>& words,
                                int perLine, int lines);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnVerdict(bool accepted);
    void Decide();

    Engine::Ref<DemoManager> _manager;
    Engine::Ref<WordChecker> _checker;
    Engine::Ref<Engine::Text> _winSummary;
    Engine::Ref<Engine::Text> _defeatSummary;
    Engine::Ref<Engine::GameObject> _winNewBest;
    Engine::Ref<Engine::GameObject> _defeatNewBest;
    // Characters per line of the word list, and lines at most before "and N more".
    int _wordsPerLineChars = 30;
    int _wordLines = 3;

    // The best times are read when the scene wakes and the summary is built in room made then,
    // so the frame that decides the race reads no file and, but for saving a new best, makes
    // nothing.
    static constexpr std::size_t WORDS_RESERVED = 128;
    static constexpr std::size_t SUMMARY_RESERVED = 512;
    BestTimes _best;
    std::vector<std::string> _words;
    std::string _line;
    int _streak = 0;
    int _bestStreak = 0;
    bool _decided = false;
    bool _newBest = false;
    std::string _summary;
};
