/*
 * Runs a race from the start request to the decision. Awake sorts the climbers into the player and
 * the bots, Start closes the player's input, and StartGame leads through the countdown, if there
 * is one, to BeginRace, which opens the input and starts the bots. Update then counts finished
 * climbers each frame until it can set the place, open a window and raise OnRaceDecided. The flags
 * `_startRequested`, `_raceStarted` and `_gameOver` make each of these steps happen once.
 */
#include "game/race/DemoManager.h"

#include "game/race/RaceCountdown.h"
#include "game/settings/Difficulty.h"
#include "game/stairs/Climber.h"
#include "game/stairs/StaircaseAI.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Text.h"
#include "lib/controls/TouchHandler.h"
#include "lib/ui/WindowUI.h"

#include <cstdio>

void DemoManager::Reflect(Engine::Fields<DemoManager>& fields) {
    fields.Name("DemoManager");
    fields.Field("_playerInput", &DemoManager::_playerInput);
    fields.Field("_winWindow", &DemoManager::_winWindow);
    fields.Field("_defeatWindow", &DemoManager::_defeatWindow);
    fields.Field("_winMessage", &DemoManager::_winMessage);
    fields.Field("_defealtMessage", &DemoManager::_defealtMessage);
    fields.Field("_countdown", &DemoManager::_countdown);
    fields.Method("StartGame", &DemoManager::StartGame);
    fields.Method("ReloadCurrentScene", &DemoManager::ReloadCurrentScene);
}

void DemoManager::Awake() {
    InitializeClimbers();
    // The longest text is the one for a lost race: 22 characters for its heading, 11 for "You
    // placed" and its line break, then the number and suffix. It fits the 64 reserved, so the
    // deciding frame need not grow the string.
    _message.reserve(MESSAGE_RESERVED);
    for (const auto& text : {_winMessage, _defealtMessage})
        if (Engine::Text* t = text.Get()) t->Reserve(MESSAGE_RESERVED);
}

void DemoManager::FindDrivers() {
    _drivers = FindObjectsOfType<StaircaseAI>();
    _driversFound = true;
}

// Called from both Start and StartGame, since either may come first; the flag keeps it to one
// subscription. A countdown that ends without a StartGame request starts nothing.
void DemoManager::ListenToCountdown() {
    RaceCountdown* countdown = _countdown.Get();
    if (!countdown || _listeningToCountdown) return;
    _listeningToCountdown = true;
    _countdownSubscription = countdown->OnFinished.Subscribe([this] {
        if (_startRequested) BeginRace();
    });
}

// Any climber without the Player tag counts as a bot. With no player found, Update returns at once
// and the race is never decided.
void DemoManager::InitializeClimbers() {
    for (Climber* climber : FindObjectsOfType<Climber>()) {
        if (climber->CompareTag("Player")) {
            if (_player) Engine::Debug::LogWarning("Two climbers have the Player tag!");
            _player = climber;
        } else {
            _bots.push_back(climber);
        }
    }
    if (!_player) Engine::Debug::LogError("No climber with Player tag found on the scene!");
}

// Every component has woken by now, so the handlers are all there to switch off, and no Update
// has run yet, so none of them has read a press.
void DemoManager::Start() {
    _gatedInput.clear();
    if (Engine::GameObject* input = _playerInput.Get()) {
        for (Brindle::Controls::TouchHandler* handler :
             input->GetComponentsInChildren<Brindle::Controls::TouchHandler>(true))
            _gatedInput.emplace_back(handler);
    }
    // If StartGame came before Start and there is no countdown, the race is already on, and
    // closing the input now would leave the player locked out.
    if (!_raceStarted) SetPlayerInputLive(false);
    if (!_driversFound) FindDrivers();
    ListenToCountdown();
}

void DemoManager::OnDestroy() {
    // The subscribed lambda holds `this`, so it must be removed before this object goes.
    if (RaceCountdown* countdown = _countdown.Get(); countdown && _listeningToCountdown)
        countdown->OnFinished.Unsubscribe(_countdownSubscription);
}

void DemoManager::SetPlayerInputLive(bool live) {
    for (const auto& handler : _gatedInput) {
        if (Brindle::Controls::TouchHandler* h = handler.Get()) h->SetEnabled(live);
    }
}

void DemoManager::StartGame() {
    if (_startRequested || _gameOver) return;
    // Set before the countdown begins, because the callback checks it. It also makes a second
    // press do nothing.
    _startRequested = true;
    RaceCountdown* countdown = _countdown.Get();
    if (!countdown) {
        BeginRace();
        return;
    }
    ListenToCountdown();
    countdown->Begin();
}

// The bots and the wheel go live in the same frame, so nobody gets a head start.
void DemoManager::BeginRace() {
    if (_raceStarted) return;
    _raceStarted = true;
    _raceSeconds = 0.0f;
    SetPlayerInputLive(true);
    // The difficulty is read here, so a level chosen any time before the race begins still counts.
    // Each bot gets its pace before it starts.
    const float pace = Difficulty::BotGuessTimeScale(Difficulty::Current());
    if (!_driversFound) FindDrivers();
    for (StaircaseAI* bot : _drivers) {
        bot->SetGuessTimeScale(pace);
        bot->Begin();
    }
    Engine::Analytics::GameStarted();
}

void DemoManager::ReloadCurrentScene() {
    Engine::SceneManager::LoadScene(Engine::SceneManager::GetActiveScene().buildIndex());
}

int DemoManager::FinishedBotsCount() const {
    int n = 0;
    for (const Climber* bot : _bots)
        n += bot->FinishLineReached();
    return n;
}

const char* DemoManager::GetNumberSuffix(int number) {
    switch (number) {
    case 1:
        return "st!";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

std::string DemoManager::GetPlacementString(int position) {
    std::string text;
    AppendPlacement(text, position);
    return text;
}

// Appends to the caller's string, so Update can reuse the room in `_message`. Place 2 gives "You
// placed", a line break and "2nd"; place 1 ends in "1st!".
void DemoManager::AppendPlacement(std::string& text, int position) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", position);
    ((text += "You placed\n") += number) += GetNumberSuffix(position);
}

void DemoManager::Update() {
    if (_gameOver || !_player) return;
    if (_raceStarted) _raceSeconds += Engine::Time::deltaTime();
    // The bots are checked before the player. If the last of three bots and the player finish in
    // the same frame, the player is therefore given place 4.
    const int finished = FinishedBotsCount();
    if (finished == static_cast<int>(_bots.size())) {
        if (Engine::GameObject* input = _playerInput.Get()) input->SetActive(false);
        if (Engine::Text* text = _defealtMessage.Get()) {
            _message = "All players finished\n\n";
            AppendPlacement(_message, finished + 1);
            text->SetText(_message);
        }
        if (Brindle::UI::WindowUI* window = _defeatWindow.Get()) window->Open();
        // The outcome is stored before the event is raised, so listeners that ask GameOver or
        // Place get the final answer.
        _gameOver = true;
        _place = finished + 1;
        Engine::Analytics::GameFinished(false, -1.0f);
        OnRaceDecided.Invoke(false);
        return;
    }
    if (!_player->FinishLineReached()) return;
    const int place = finished + 1;
    Engine::Text* target = nullptr;
    if (finished > 0) {
        if (Brindle::UI::WindowUI* window = _defeatWindow.Get()) window->Open();
        target = _defealtMessage.Get();
    } else {
        // The window waits its scene delay, so the finish is seen being celebrated first.
        if (Brindle::UI::WindowUI* window = _winWindow.Get()) window->Open();
        target = _winMessage.Get();
    }
    if (target) {
        _message.clear();
        AppendPlacement(_message, place);
        target->SetText(_message);
    }
    // True here means that the player reached the finish, at any place, while OnRaceDecided is
    // true only for first place. Coming in after one bot sends true with 2 to analytics and false
    // to the listeners.
    Engine::Analytics::GameFinished(true, static_cast<float>(place));
    _gameOver = true;
    _place = place;
    OnRaceDecided.Invoke(place == 1);
}
