/*
 * Plays the word wheel by queueing pointer events, as a finger would cause them. BeforeFrame
 * drives a phase machine: find the scene, press start, then alternate between thinking and
 * dragging until the manager reports the game over. PlanWord leaves its choice in _path as button
 * indices, and DragStep plays that path out over many frames. The result of a word comes back
 * through the checker's event, which only counts and reports. Random choices draw on one seeded
 * generator, so adding or removing a draw changes the ones after it.
 */
#include "game/autoplay/RobotPlayer.h"

#include "game/keyboard/LetterButton.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/keyboard/WordArrangements.h"
#include "game/race/DemoManager.h"
#include "game/stairs/Staircase.h"
#include "game/words/Dictionary.h"
#include "game/words/WordChecker.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

using Engine::Vector2;

namespace {

void Queue(Engine::InputEvent::Type type, Vector2 at) {
    Engine::Input::Queue({type, at});
}

// Whether `word` can be spelled with the wheel's letters, each button used once; fills `buttons`.
bool Spell(std::string_view word, const std::vector<LetterButton*>& wheel, std::vector<int>& buttons) {
    buttons.clear();
    // Marks buttons, not letters, so a repeated letter needs its own button: on a wheel A, B, A
    // the word "ABA" gives 0, 1, 2, while "AAA" fails at its third letter. After a failure the
    // output still holds the indices found so far.
    std::array<bool, 8> used{};
    for (char c : word) {
        int found = -1;
        for (std::size_t i = 0; i < wheel.size() && i < used.size(); ++i) {
            if (!used[i] && wheel[i]->Letter() == c) {
                found = static_cast<int>(i);
                break;
            }
        }
        if (found < 0) return false;
        used[static_cast<std::size_t>(found)] = true;
        buttons.push_back(found);
    }
    return true;
}

} // namespace

RobotPlayer::RobotPlayer(Settings settings, Report report)
    : _settings(settings), _report(std::move(report)), _random(settings.seed * 2654435761u + 0x9E3779B9u) {
    // The shifts and xors in NextUnit turn zero into zero for ever, so the state must never start
    // there.
    if (_random == 0) _random = 1;
    // Space is set aside now so that ordinary words and wheels cause no allocation during the
    // race's frames.
    _path.reserve(8);
    _scratch.reserve(8);
    _candidates.reserve(256);
    _wheelLetters.reserve(8);
    _triedForLetters.reserve(64);
    _lettersSeen.reserve(8);
}

// The checker may outlive the robot (a test's robot, a scene that keeps running): take the
// handler back so it never calls a robot that is gone.
RobotPlayer::~RobotPlayer() {
    if (WordChecker* checker = _checker.Get()) checker->OnWordSubmitted.Unsubscribe(_verdictSubscription);
}

// Steps an xorshift generator and scales the result to the range from 0 up to, but not including,
// 1. Dropping the low eight bits leaves a value that a float holds exactly, so the largest one
// does not round up to 1.
float RobotPlayer::NextUnit() {
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return static_cast<float>(_random >> 8) * (1.0f / 16777216.0f);
}

void RobotPlayer::Say(std::string_view text) const {
    if (_report.line) _report.line(std::string(text));
}

bool RobotPlayer::Bind() {
    // Does nothing while both references are alive, which also prevents a second subscription. If
    // only the keyboard is found this returns false, and BeforeFrame clears both references before
    // the next attempt.
    if (_keyboard && _checker) return true;
    _keyboard = Engine::Object::FindObjectOfType<RadialKeyboard>();
    _manager = Engine::Object::FindObjectOfType<DemoManager>();
    if (!_keyboard) return false;
    _checker = _keyboard->GetComponent<WordChecker>();
    if (!_checker) return false;
    _playerStairs = _checker->TargetStaircase();
    // The handler captures this robot, so the subscription is kept for the destructor to remove.
    _verdictSubscription =
        _checker->OnWordSubmitted.Subscribe([this](bool accepted) { OnVerdict(accepted); });
    // Every button of the scene, switched off ones too (the end windows'), so that a click
    // searches no scene in its frame.
    _buttons.clear();
    for (Engine::Button* button : Engine::Object::FindObjectsOfType<Engine::Button>(true))
        _buttons.emplace_back(button);
    _triedForLetters.clear();
    _lettersSeen.clear();
    // Indexed before the race's frames, not in the frame of the first word: here if the list is
    // read, else once it has been (a long list is read in a frame after the first, and asking it
    // here would read it in the first).
    _indexed = nullptr;
    IndexWordsOnceRead();
    _decidedReported = false;
    _pressed = false;
    return true;
}

// Presses the first active, interactable button whose click list contains a method of this name.
// True means that the move, press and release were queued, not that the click has been handled;
// false means no such button is available now, so a caller may try again later.
bool RobotPlayer::ClickButtonCalling(const char* method) {
    for (const Engine::Ref<Engine::Button>& ref : _buttons) {
        Engine::Button* button = ref.Get();
        if (!button || !button->gameObject().activeInHierarchy()) continue;
        if (!button->interactable()) continue;
        bool calls = false;
        for (const auto& call : button->onClick().calls())
            calls |= call.method && call.method->name == method;
        if (!calls) continue;
        const auto* rect = dynamic_cast<const Engine::RectTransform*>(&button->transform());
        if (!rect) continue;
        const Engine::Rect r = rect->worldRect();
        const Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        Queue(Engine::InputEvent::Type::PointerMove, centre);
        Queue(Engine::InputEvent::Type::PointerDown, centre);
        Queue(Engine::InputEvent::Type::PointerUp, centre);
        return true;
    }
    return false;
}

// Looks the position up afresh on each call, so a drag follows buttons that move. An index outside
// the wheel gives the origin.
Vector2 RobotPlayer::LetterPoint(int button) const {
    const auto& wheel = _keyboard->ActiveLetterButtons();
    if (button < 0 || button >= static_cast<int>(wheel.size())) return Vector2(0, 0);
    Engine::RectTransform* rect = wheel[static_cast<std::size_t>(button)]->RectTransform();
    if (!rect) return Vector2(0, 0);
    const Engine::Vector3 p = rect->position();
    return Vector2(p.x, p.y);
}

// An empty wheel counts as out of sight, so no word is planned before there are letters.
bool RobotPlayer::LettersInSight() const {
    const auto& wheel = _keyboard->ActiveLetterButtons();
    if (wheel.empty()) return false;
    for (const LetterButton* b : wheel)
        if (!b->ShowsLetter()) return false;
    return true;
}

// Chooses the next drag: a deliberate slip, an untried word, or two letters when nothing is left.
// With fewer than two buttons the path stays empty, and DragStep answers that by going back to
// thinking.
void RobotPlayer::PlanWord() {
    const auto& wheel = _keyboard->ActiveLetterButtons();
    _path.clear();
    _cancelAfterTwo = false;
    if (wheel.size() < 2) return;
    std::string letters;
    letters.reserve(8);
    for (const LetterButton* b : wheel)
        letters.push_back(b->Letter());
    // Compared in wheel order, so the same letters in another arrangement also clear the tried
    // words.
    if (letters != _lettersSeen) {
        _lettersSeen = letters;
        _triedForLetters.clear();
    }
    const Dictionary* dictionary = _checker->CheckingDictionary();

    // The draw is below 1 and can be 0, so a rate of 0 never slips and a rate of 1 always does.
    if (NextUnit() < _settings.mistakeRate) {
        // A slip: half the time a three-letter non-word, else a drag let go after two letters.
        if (wheel.size() >= 3 && dictionary && NextUnit() < 0.5f) {
            // Each attempt shuffles the wheel and takes its first three letters. If all twelve
            // happen to be words in the dictionary, the path stays empty and the two-letter slip
            // below is used.
            for (int attempt = 0; attempt < 12 && _path.empty(); ++attempt) {
                std::array<int, 8> order{};
                for (std::size_t i = 0; i < wheel.size() && i < order.size(); ++i)
                    order[i] = static_cast<int>(i);
                // A Fisher-Yates shuffle from the end: each place is swapped with a random one at
                // or before it, and the remainder keeps that index in range.
                for (std::size_t i = std::min<std::size_t>(wheel.size(), order.size()); i > 1; --i)
                    std::swap(order[i - 1],
                              order[static_cast<std::size_t>(NextUnit() * static_cast<float>(i)) % i]);
                char word[4] = {wheel[static_cast<std::size_t>(order[0])]->Letter(),
                                wheel[static_cast<std::size_t>(order[1])]->Letter(),
                                wheel[static_cast<std::size_t>(order[2])]->Letter(), '\0'};
                if (!dictionary->Contains(std::string_view(word, 3)))
                    _path.assign(order.begin(), order.begin() + 3);
            }
        }
        if (_path.empty()) {
            // The second letter is the next button round the wheel: with five letters, starting at
            // 4 gives 4 and 0.
            const int first = static_cast<int>(NextUnit() * static_cast<float>(wheel.size())) %
                              static_cast<int>(wheel.size());
            _path = {first, (first + 1) % static_cast<int>(wheel.size())};
            _cancelAfterTwo = true;
        }
        return;
    }

    _candidates.clear();
    if (dictionary) FindCandidates(*dictionary);
    if (_candidates.empty()) {
        // Nothing left it knows for these letters: let go after two, as a stuck player would.
        _path = {0, 1};
        _cancelAfterTwo = true;
        return;
    }
    const auto pick =
        static_cast<std::size_t>(NextUnit() * static_cast<float>(_candidates.size())) % _candidates.size();
    const std::string_view word = _candidates[pick];
    // Recorded when planned, not when accepted, so a refused or interrupted word is not chosen
    // again for these letters. The list holds views, so the dictionary's text must outlive them.
    _triedForLetters.push_back(word);
    Spell(word, wheel, _path);
}

void RobotPlayer::IndexWordsOnceRead() {
    if (_indexed) return;
    if (const Dictionary* dictionary = _checker->CheckingDictionary(); dictionary && dictionary->IsRead())
        IndexWords(*dictionary);
}

// Numbers the words by length and then list position, and sorts them by spelling so they can be
// searched. For "cat", "act", "cat" the entries become act 1, cat 0, cat 2: repeats sit together
// and the numbers still tell the list order.
void RobotPlayer::IndexWords(const Dictionary& dictionary) {
    _index.clear();
    std::uint32_t order = 0;
    for (int length = 3; length <= INDEXED_LENGTH; ++length)
        for (std::string_view word : dictionary.WordsOfSize(length))
            _index.push_back({word, order++});
    std::sort(_index.begin(), _index.end(), [](const IndexedWord& a, const IndexedWord& b) {
        return a.word != b.word ? a.word < b.word : a.order < b.order;
    });
    _found.reserve(64);
    _indexed = &dictionary;
    // The word count is kept beside the dictionary's address so that FindCandidates rebuilds the
    // index when either has changed.
    _indexedWords = dictionary.Words().size();
}

// The words of 3 letters up to the wheel's count that the wheel can spell and the robot has not
// tried on these letters, in the list's order, repeats included.
void RobotPlayer::FindCandidates(const Dictionary& dictionary) {
    const auto& wheel = _keyboard->ActiveLetterButtons();
    auto tried = [this](std::string_view word) {
        return std::find(_triedForLetters.begin(), _triedForLetters.end(), word) != _triedForLetters.end();
    };
    // The index stops at INDEXED_LENGTH letters, so a larger wheel tests the dictionary's words
    // one by one instead.
    if (static_cast<int>(wheel.size()) > INDEXED_LENGTH) {
        for (int length = 3; length <= static_cast<int>(wheel.size()); ++length)
            for (std::string_view word : dictionary.WordsOfSize(length))
                if (Spell(word, wheel, _scratch) && !tried(word)) _candidates.push_back(word);
        return;
    }
    if (_indexed != &dictionary || _indexedWords != dictionary.Words().size()) IndexWords(dictionary);
    _wheelLetters.clear();
    for (const LetterButton* b : wheel)
        _wheelLetters.push_back(b->Letter());
    _found.clear();
    WordArrangements::ForEach(_wheelLetters, 3, [&](std::string_view word) {
        if (!dictionary.Contains(word) || tried(word)) return;
        // This comparison looks at the spelling alone, unlike the sort, so the range covers each
        // repeat of the word whatever its order number.
        const auto [from, to] =
            std::equal_range(_index.begin(), _index.end(), IndexedWord{word, 0},
                             [](const IndexedWord& a, const IndexedWord& b) { return a.word < b.word; });
        _found.insert(_found.end(), from, to);
    });
    // Arrangements arrive in wheel order. Sorting by number restores the list order that the scan
    // above yields directly, so a given random draw picks the same word by either route.
    std::sort(_found.begin(), _found.end(),
              [](const IndexedWord& a, const IndexedWord& b) { return a.order < b.order; });
    for (const IndexedWord& found : _found)
        _candidates.push_back(found.word);
}

// Advances the drag by one frame: press on the first letter, travel leg by leg, rest on the last,
// then release and set the next thinking time.
void RobotPlayer::DragStep(float frameSeconds) {
    if (_path.empty()) {
        _phase = Phase::Think;
        _timer = _settings.thinkSecondsMin;
        return;
    }
    if (!_pressed) {
        Queue(Engine::InputEvent::Type::PointerMove, LetterPoint(_path[0]));
        Queue(Engine::InputEvent::Type::PointerDown, LetterPoint(_path[0]));
        _pressed = true;
        _leg = 0;
        _legProgress = 0.0f;
        _holdSeconds = 0.0f;
        // Taken at the press, as the base for the gain that OnVerdict reports: 12 before and 15
        // after gives +3.
        _stairsBefore = _playerStairs ? _playerStairs->StairsCount() : 0;
        return;
    }
    if (_leg + 1 < _path.size()) {
        const Vector2 from = LetterPoint(_path[_leg]), to = LetterPoint(_path[_leg + 1]);
        // The floor of 1 avoids a division by zero when two letters share a point.
        const float distance = std::max(1.0f, (to - from).magnitude());
        const float speed =
            std::max(1.0f, _settings.dragScreensPerSecond * static_cast<float>(Engine::Screen::height()));
        // Progress is a fraction of the current leg. At one screen a second on a height of 1920, a
        // 1/60 s frame covers 32 units, so a leg of 480 takes about 15 frames.
        _legProgress += speed * frameSeconds / distance;
        if (_legProgress >= 1.0f) {
            ++_leg;
            // Any overshoot is dropped and the pointer lands exactly on the letter, so a long
            // frame cannot carry it past a letter that the word needs.
            _legProgress = 0.0f;
            Queue(Engine::InputEvent::Type::PointerMove, to);
        } else {
            Queue(Engine::InputEvent::Type::PointerMove, Vector2::LerpUnclamped(from, to, _legProgress));
        }
        return;
    }
    // On the last letter: rest a moment so the wheel has seen it, then lift.
    _holdSeconds += frameSeconds;
    if (_holdSeconds < 0.05f) return;
    Queue(Engine::InputEvent::Type::PointerUp, LetterPoint(_path.back()));
    _pressed = false;
    // Counts each release at the end of a path, the deliberate two-letter ones included.
    ++_wordsTried;
    if (_cancelAfterTwo && _report.line) {
        char line[64];
        std::snprintf(line, sizeof line, "%7.2fs  robot: lets go after two letters",
                      static_cast<double>(Engine::Time::time()));
        Say(line);
    }
    _phase = Phase::Think;
    _timer = _settings.thinkSecondsMin + (_settings.thinkSecondsMax - _settings.thinkSecondsMin) * NextUnit();
}

void RobotPlayer::OnVerdict(bool accepted) {
    if (accepted) ++_wordsAccepted;
    if (!_report.line) return;
    char line[160];
    const std::string& word = _checker->CheckedWord();
    if (accepted) {
        const int now = _playerStairs ? _playerStairs->StairsCount() : 0;
        std::snprintf(line, sizeof line, "%7.2fs  player: \"%s\" accepted, +%d stairs (%d so far)",
                      static_cast<double>(Engine::Time::time()), word.c_str(), now - _stairsBefore, now);
    } else {
        std::snprintf(line, sizeof line, "%7.2fs  player: \"%s\" refused",
                      static_cast<double>(Engine::Time::time()), word.c_str());
    }
    Say(line);
}

void RobotPlayer::BeforeFrame(float frameSeconds) {
    // A reference that no longer holds means the scene has gone. Both are cleared so that Bind
    // looks everything up together, and the wait for the scene begins again in this same call.
    if (!_keyboard || !_checker) {
        _phase = Phase::WaitForScene;
        _keyboard.Reset();
        _checker.Reset();
    }
    switch (_phase) {
    case Phase::WaitForScene:
        if (Bind()) {
            _phase = Phase::ClickStart;
            _timer = 0.5f;
        }
        break;
    case Phase::ClickStart:
        IndexWordsOnceRead();
        _timer -= frameSeconds;
        if (_timer <= 0.0f) {
            // The robot goes on to thinking even if no start button was found, so a scene that
            // needs none is still played.
            if (ClickButtonCalling("StartGame")) {
                _startClicked = true;
                Say("robot: presses the start button");
            }
            _phase = Phase::Think;
            _timer = _settings.thinkSecondsMin;
        }
        break;
    case Phase::Think:
        // Checked before the letters are, because the end of the game must be noticed even when
        // the wheel is hidden.
        if (_manager && _manager->GameOver()) {
            _phase = Phase::Done;
            _timer = 1.5f;
            break;
        }
        // Nothing to think about while the letters are out of sight (the countdown, a pause).
        if (!LettersInSight()) break;
        _timer -= frameSeconds;
        if (_timer <= 0.0f && _keyboard->gameObject().activeInHierarchy()) {
            PlanWord();
            _phase = Phase::Drag;
        }
        break;
    case Phase::Drag:
        if (!_keyboard->gameObject().activeInHierarchy()) {
            _pressed = false;
            _phase = Phase::Think;
            break;
        }
        // A pause drops the word: lift, and think again once the letters are back.
        if (!LettersInSight()) {
            // The pointer is lifted at the end of the planned path, wherever the drag had got to,
            // and the word is not counted as tried in _wordsTried.
            if (_pressed && !_path.empty())
                Queue(Engine::InputEvent::Type::PointerUp, LetterPoint(_path.back()));
            _pressed = false;
            _phase = Phase::Think;
            _timer = _settings.thinkSecondsMin;
            break;
        }
        DragStep(frameSeconds);
        break;
    case Phase::Done:
        if (_pressed) {
            Queue(Engine::InputEvent::Type::PointerUp,
                  Vector2(Engine::Input::mousePosition().x, Engine::Input::mousePosition().y));
            _pressed = false;
        }
        if (_settings.restartWhenDecided) {
            _timer -= frameSeconds;
            // Once the delay is over this is tried every frame until a restart button can be
            // clicked. The huge timer then prevents a second press while the scene reloads; the
            // lost references start the next race.
            if (_timer <= 0.0f && ClickButtonCalling("ReloadCurrentScene")) {
                Say("robot: presses the restart button");
                _timer = 1e9f;
            }
        }
        break;
    }
}
