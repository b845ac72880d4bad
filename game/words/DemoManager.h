#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

class Climber;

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
// wakes, starts the bots on StartGame, and decides the race the frame the player or every bot
// has finished: the placement text goes into the win or defeat window, which opens, and the
// analytics service hears the outcome once. ReloadCurrentScene starts a new race.
class DemoManager : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<DemoManager>& fields);

    void StartGame();
    void ReloadCurrentScene();

    bool GameOver() const { return _gameOver; }
    Climber* Player() const { return _player; }
    const std::vector<Climber*>& Bots() const { return _bots; }

    // "You placed" + line break + the place and its suffix.
    static std::string GetPlacementString(int position);
    static const char* GetNumberSuffix(int number);

protected:
    void Awake() override;
    void Update() override;

private:
    void InitializeClimbers();
    int FinishedBotsCount() const;

    Engine::Ref<Engine::GameObject> _playerInput;
    Engine::Ref<Brindle::UI::WindowUI> _winWindow;
    Engine::Ref<Brindle::UI::WindowUI> _defeatWindow;
    Engine::Ref<Engine::Text> _winMessage;
    Engine::Ref<Engine::Text> _defealtMessage;

    Climber* _player = nullptr;
    std::vector<Climber*> _bots;
    bool _gameOver = false;
};
