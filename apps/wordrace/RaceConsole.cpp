/*
 * Watches a running race from outside and prints a line when something a reader can act on
 * changes. AfterFrame does the work: Bind finds the scene's objects, then the buttons, the start
 * of the race and the wheel are polled in turn. Verdicts arrive instead through a subscription to
 * the word checker, which calls OnVerdict. The flags and the last wheel line remember what was
 * told, so polling each frame does not repeat lines, and a new binding clears them for the next
 * race.
 */
#include "apps/wordrace/RaceConsole.h"

#include "game/keyboard/LetterButton.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/race/DemoManager.h"
#include "game/race/RaceSeed.h"
#include "game/stairs/Staircase.h"
#include "game/stairs/StaircaseAI.h"
#include "game/words/WordChecker.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cctype>
#include <cmath>
#include <cstdio>

RaceConsole::RaceConsole(Print print, ToPage toPage, bool buttonsOnly)
    : _print(std::move(print)), _toPage(std::move(toPage)), _buttonsOnly(buttonsOnly) {}

// The subscribed callback holds `this`, so it must be gone before the console is.
RaceConsole::~RaceConsole() {
    Unbind();
}

void RaceConsole::Unbind() {
    if (WordChecker* checker = _checker.Get()) checker->OnWordSubmitted.Unsubscribe(_verdictSubscription);
    _checker.Reset();
    _keyboard.Reset();
    _manager.Reset();
    _playerStairs.Reset();
}

// Returns at once while the three objects are still there. Otherwise it drops what is left and
// searches again, and a failed search is simply tried again on the next frame.
bool RaceConsole::Bind() {
    if (_manager && _keyboard && _checker) return true;
    // If only one object has gone, the checker may still be alive; unsubscribing first keeps it
    // from reporting each word twice.
    Unbind();
    _manager = Engine::Object::FindObjectOfType<DemoManager>();
    _keyboard = Engine::Object::FindObjectOfType<RadialKeyboard>();
    if (!_manager || !_keyboard) return false;
    _checker = _keyboard->GetComponent<WordChecker>();
    if (!_checker) return false;
    _playerStairs = _checker->TargetStaircase();
    // Stairs that already stand are the baseline, so the first accepted word is not credited with
    // them.
    _stairsBefore = _playerStairs ? _playerStairs->StairsCount() : 0;
    _verdictSubscription =
        _checker->OnWordSubmitted.Subscribe([this](bool accepted) { OnVerdict(accepted); });
    _startTold = _started = _decided = _helpTold = _resumeTold = _shareTold = false;
    _wheelTold.clear();
    return true;
}

void RaceConsole::TellStartButton() {
    for (Engine::Button* button : Engine::Object::FindObjectsOfType<Engine::Button>()) {
        bool starts = false;
        for (const auto& call : button->onClick().calls())
            starts |= call.method && call.method->name == "StartGame";
        const auto* rect = dynamic_cast<const Engine::RectTransform*>(&button->transform());
        // A start button that is not active yet leaves _startTold false, so the next frame looks
        // again.
        if (!starts || !rect || !button->gameObject().activeInHierarchy()) continue;
        const Engine::Rect r = rect->worldRect();
        const Engine::Vector2 at = _toPage(Engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
        char line[64];
        std::snprintf(line, sizeof line, "start: %ld,%ld", std::lround(at.x), std::lround(at.y));
        _print(line);
        _startTold = true;
        return;
    }
}

// Tells a help or resume button once for each time it comes into view. A button that is told stays
// quiet while it is shown, and the flag falls on the first frame it is not seen, so reopening the
// panel prints the line again.
void RaceConsole::TellPanelButtons() {
    bool helpShown = false, resumeShown = false;
    for (Engine::Button* button : Engine::Object::FindObjectsOfType<Engine::Button>()) {
        const std::string& name = button->gameObject().name();
        const bool help = name == "Got It", resume = name == "Resume", share = name == "Share";
        if (share) {
            TellShareButton(*button);
            continue;
        }
        const auto* rect = dynamic_cast<const Engine::RectTransform*>(&button->transform());
        if ((!help && !resume) || !rect || !button->gameObject().activeInHierarchy()) continue;
        (help ? helpShown : resumeShown) = true;
        bool& told = help ? _helpTold : _resumeTold;
        // The button must be marked as shown before this exit; otherwise its flag would be cleared
        // below and the line would come back every second frame.
        if (told) continue;
        told = true;
        const Engine::Rect r = rect->worldRect();
        const Engine::Vector2 at = _toPage(Engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
        char line[64];
        std::snprintf(line, sizeof line, "%s: %ld,%ld", help ? "help" : "resume", std::lround(at.x),
                      std::lround(at.y));
        _print(line);
    }
    _helpTold = _helpTold && helpShown;
    _resumeTold = _resumeTold && resumeShown;
}

void RaceConsole::TellShareButton(const Engine::Button& button) {
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(&button.transform());
    const auto* image = button.GetComponent<Engine::Image>();
    const bool shown = rect && image && image->IsShown();
    // Unlike the panel buttons, this flag is cleared only by a new binding, so the line comes once
    // per loaded scene.
    if (!shown || _shareTold) return;
    _shareTold = true;
    const Engine::Rect r = rect->worldRect();
    const Engine::Vector2 at = _toPage(Engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    char line[64];
    std::snprintf(line, sizeof line, "share: %ld,%ld", std::lround(at.x), std::lround(at.y));
    _print(line);
}

void RaceConsole::TellWheel() {
    std::string line = "wheel:";
    char part[48];
    for (LetterButton* button : _keyboard->ActiveLetterButtons()) {
        Engine::RectTransform* rect = button->RectTransform();
        // Giving up here prints nothing, so a reader does not get a wheel with letters left out.
        if (!rect) return;
        const Engine::Vector3 p = rect->position();
        const Engine::Vector2 at = _toPage(Engine::Vector2(p.x, p.y));
        // toupper is undefined for negative values other than EOF, which a plain char can hold,
        // hence the cast to unsigned char.
        std::snprintf(part, sizeof part, " %c@%ld,%ld",
                      static_cast<char>(std::toupper(static_cast<unsigned char>(button->Letter()))),
                      std::lround(at.x), std::lround(at.y));
        line += part;
    }
    // The whole line is compared, so a changed letter, a new order or a button that moved by a
    // rounded unit prints it again.
    if (line == _wheelTold) return;
    _wheelTold = line;
    _print(line);
}

void RaceConsole::OnVerdict(bool accepted) {
    char line[160];
    const std::string& word = _checker->CheckedWord();
    // The gain is the difference from the last verdict: with 5 stairs before and 8 now, the line
    // says +3 stairs (8 so far).
    const int now = _playerStairs ? _playerStairs->StairsCount() : 0;
    if (accepted) {
        std::snprintf(line, sizeof line, "%7.2fs  player: \"%s\" accepted, +%d stairs (%d so far)",
                      static_cast<double>(Engine::Time::time()), word.c_str(), now - _stairsBefore, now);
    } else {
        std::snprintf(line, sizeof line, "%7.2fs  player: \"%s\" refused",
                      static_cast<double>(Engine::Time::time()), word.c_str());
    }
    // Updated after a refusal too, so a change between two tries is not credited to the next
    // accepted word.
    _stairsBefore = now;
    _print(line);
}

void RaceConsole::AfterFrame() {
    if (!Bind()) return;
    if (!_startTold) TellStartButton();
    TellPanelButtons();
    if (_buttonsOnly) return;
    // The start is read from the bots: the race counts as started once one of them is adding
    // stairs. The flag then stays set, even if they stop.
    if (!_started) {
        for (const StaircaseAI* bot : Engine::Object::FindObjectsOfType<StaircaseAI>())
            _started |= bot->Adding();
        if (_started) _print("race: started (" + RaceSeed::Describe() + ")");
    }
    if (_started && !_decided && !_keyboard->ActiveLetterButtons().empty()) {
        if (!_keyboard->LettersHidden()) {
            TellWheel();
        } else if (!_wheelTold.empty()) {
            // Clearing the remembered line does two things: "letters: hidden" is printed only
            // once, and the same letters are told again when they come back.
            _wheelTold.clear();
            _print("letters: hidden");
        }
    }
    // Checked last, so the frame that ends the race can still tell the wheel; after it the wheel
    // stays quiet until a new binding.
    if (!_decided && _manager->GameOver()) _decided = true;
}
