#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

class Climber;
class StaircaseAI;
class RaceCountdown;

namespace Brindle::Controls {
class TouchHandler;
}
namespace Brindle::UI {
class WindowUI;
}
namespace Engine {
class GameObject;
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// Frames one race: finds the player's climber (tagged "Player") and the bots' when the scene
// wakes. StartGame runs `_countdown` (when set) and only when it ends starts the bots and the
// player's input together: until then the touch handlers under `_playerInput` are switched off,
// so the wheel shows its letters but takes no word. It decides the race the frame the player or every bot
// has finished: the placement text goes into the win or defeat window, which opens, and the
// analytics service hears the outcome once. ReloadCurrentScene starts a new race.
class DemoManager : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<DemoManager>& fields);

    void StartGame();
    void ReloadCurrentScene();

    // The countdown has ended: bots race and the wheel takes words.
    bool RaceStarted() const { return _raceStarted; }
    // Scaled seconds since the race started (frozen once decided); 0 before.
    float RaceSeconds() const { return _raceSeconds; }
    bool GameOver() const { return _gameOver; }
    // The player's place once the race is decided (the racers ahead, plus one); 0 before.
    int Place() const { return _place; }
    Climber* Player() const { return _player; }
    const std::vector<Climber*>& Bots() const { return _bots; }

    // Raised once when the race is decided: true when the player finished first.
    Engine::Event<bool> OnRaceDecided;

    // "You placed" + line break + the place and its suffix.
    static std::string GetPlacementString(int position);
    static const char* GetNumberSuffix(int number);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void AppendPlacement(std::string& text, int position);
    void InitializeClimbers();
    void FindDrivers();
    void ListenToCountdown();
    void BeginRace();
    void SetPlayerInputLive(bool live);
    int FinishedBotsCount() const;

    Engine::Ref<Engine::GameObject> _playerInput;
    Engine::Ref<Brindle::UI::WindowUI> _winWindow;
    Engine::Ref<Brindle::UI::WindowUI> _defeatWindow;
    Engine::Ref<Engine::Text> _winMessage;
    Engine::Ref<Engine::Text> _defealtMessage;
    Engine::Ref<RaceCountdown> _countdown;

    Climber* _player = nullptr;
    std::vector<Climber*> _bots;
    std::vector<Engine::Ref<Brindle::Controls::TouchHandler>> _gatedInput;
    std::uint64_t _countdownSubscription = 0;
    bool _listeningToCountdown = false;
    // Found before the first frame, so the frame the race begins in only starts them.
    std::vector<StaircaseAI*> _drivers;
    bool _driversFound = false;
    // The end window's placement words, built with room made when waking.
    static constexpr std::size_t MESSAGE_RESERVED = 64;
    std::string _message;
    bool _startRequested = false;
    bool _raceStarted = false;
    float _raceSeconds = 0.0f;
    bool _gameOver = false;
    int _place = 0;
};
