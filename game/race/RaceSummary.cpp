/*
 * Collects the accepted words and the streak while the race runs, then writes one text with the
 * result into both end windows. Verdicts arrive through the checker's event and fill `_words`,
 * `_streak` and `_bestStreak`, while Update polls the manager and calls Decide once the game is
 * over. `_decided` then closes both paths, so the counts stay as they were at that moment. Awake
 * comes first: it subscribes to the checker and loads the best times that Decide records into.
 */
#include "game/race/RaceSummary.h"

#include "game/race/BestTimes.h"
#include "game/race/DemoManager.h"
#include "game/settings/Difficulty.h"
#include "game/stairs/Climber.h"
#include "game/words/WordChecker.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void RaceSummary::Reflect(Engine::Fields<RaceSummary>& fields) {
    fields.Name("RaceSummary");
    fields.Field("_manager", &RaceSummary::_manager);
    fields.Field("_checker", &RaceSummary::_checker);
    fields.Field("_winSummary", &RaceSummary::_winSummary);
    fields.Field("_defeatSummary", &RaceSummary::_defeatSummary);
    fields.Field("_winNewBest", &RaceSummary::_winNewBest);
    fields.Field("_defeatNewBest", &RaceSummary::_defeatNewBest);
    fields.Field("_wordsPerLineChars", &RaceSummary::_wordsPerLineChars);
    fields.Field("_wordLines", &RaceSummary::_wordLines);
}

void RaceSummary::Awake() {
    if (WordChecker* checker = _checker.Get())
        checker->OnWordSubmitted.Subscribe(this, &RaceSummary::OnVerdict);
    if (!_manager)
        Engine::Debug::LogWarning("RaceSummary \"" + name() + "\" has no _manager: it writes no summary");
    // Hidden until Decide knows whether the time is a new best.
    for (const auto& object : {_winNewBest, _defeatNewBest})
        if (Engine::GameObject* o = object.Get()) o->SetActive(false);
    _best = BestTimes::Load();
    _words.reserve(WORDS_RESERVED);
    _summary.reserve(SUMMARY_RESERVED);
    _line.reserve(SUMMARY_RESERVED);
    for (const auto& target : {_winSummary, _defeatSummary})
        if (Engine::Text* t = target.Get()) t->Reserve(SUMMARY_RESERVED);
}

void RaceSummary::OnDestroy() {
    // The same object and method as in Awake's Subscribe, so the checker is not left with a
    // handler on a destroyed component.
    if (WordChecker* checker = _checker.Get())
        checker->OnWordSubmitted.Unsubscribe(this, &RaceSummary::OnVerdict);
}

std::string RaceSummary::FormatTime(float seconds) {
    // NaN, infinity and negative times all read "0:00.0"; lround gives no usable result for the
    // first two.
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    // Rounded to whole tenths before the split, so a carry reaches the minutes: 59.96 becomes 600
    // tenths and reads "1:00.0", not "0:60.0".
    const long tenths = std::lround(static_cast<double>(seconds) * 10.0);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return text;
}

void RaceSummary::AppendWordLines(std::string& text, std::string& line, const std::vector<std::string>& words,
                                  int perLine, int lines) {
    line.clear();
    int done = 0;
    std::size_t shown = 0;
    for (; shown < words.size(); ++shown) {
        const std::string& word = words[shown];
        // The last line keeps room for " and NN more" while words remain after it.
        const int room = perLine - (done + 1 >= lines && shown + 1 < words.size() ? 12 : 0);
        // The 1 is the space before the word. An empty line takes its word whatever the length, so
        // a word longer than the room stands alone and overruns instead of being dropped.
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > room) {
            if (done + 1 >= lines) break;
            (text += "\n") += line;
            ++done;
            line.clear();
        }
        if (!line.empty()) line += " ";
        line += word;
    }
    // After the break `shown` is the index of the first word left out, so the difference counts
    // that word too: 10 words stopped at index 7 give " and 3 more".
    if (shown < words.size()) ((line += " and ") += std::to_string(words.size() - shown)) += " more";
    if (!line.empty()) (text += "\n") += line;
}

void RaceSummary::OnVerdict(bool accepted) {
    if (_decided) return;
    if (!accepted) {
        // Only the running streak ends here; `_bestStreak` keeps the longest one reached.
        _streak = 0;
        return;
    }
    // The event carries just the verdict, so the word itself is read from the checker while the
    // handler runs.
    if (const WordChecker* checker = _checker.Get()) _words.push_back(checker->CheckedWord());
    _bestStreak = std::max(_bestStreak, ++_streak);
}

void RaceSummary::Update() {
    if (_decided) return;
    const DemoManager* manager = _manager.Get();
    if (!manager || !manager->GameOver()) return;
    Decide();
}

void RaceSummary::Decide() {
    _decided = true;
    const DemoManager* manager = _manager.Get();
    const float seconds = manager->RaceSeconds();
    const bool finished = manager->Player() && manager->Player()->FinishLineReached();
    const Difficulty::Level level = Difficulty::Current();
    // `finished` is tested first, so a defeat never reaches Record.
    _newBest = finished && _best.Record(level, seconds);
    // Read after Record, so a best set by this race is the one shown.
    const std::optional<float> now = _best.Best(level);

    std::string& text = _summary;
    text.clear();
    if (finished)
        (text += "Time ") += FormatTime(seconds);
    else
        text += "Not finished";
    // The best of every race on the level, and saying so: beside the ghost's line (the best run of
    // this race) a bare "Best on Normal" reads as either. Two lines, since with "in any race" one
    // would not fit held sideways at the large text size.
    (((text += "\nYour best on ") += Difficulty::Name(level)) += "\nin any race: ") +=
        now ? FormatTime(*now) : "none yet";
    ((text += "\nBest streak: ") += std::to_string(_bestStreak)) += _bestStreak == 1 ? " word" : " words";
    (text += "\nWords found: ") += std::to_string(_words.size());
    // The line's room is counted in characters at the text's own size: a larger text setting
    // draws the same characters wider, so fewer fit the panel.
    int perLine = _wordsPerLineChars;
    // Both windows get the same text, so the narrower count wins: 30 characters at size 20 drawn
    // at 25 become 30 * 20 / 25 = 24. The product comes first because the division is between
    // integers.
    for (const auto& target : {_winSummary, _defeatSummary})
        if (const Engine::Text* t = target.Get(); t && t->drawnFontSize() > t->fontSize())
            perLine = std::min(perLine, _wordsPerLineChars * t->fontSize() / t->drawnFontSize());
    AppendWordLines(text, _line, _words, perLine, _wordLines);

    for (const auto& target : {_winSummary, _defeatSummary})
        if (Engine::Text* t = target.Get()) t->SetText(text);
    for (const auto& object : {_winNewBest, _defeatNewBest})
        if (Engine::GameObject* o = object.Get()) o->SetActive(_newBest);
}
