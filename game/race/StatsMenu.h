#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

namespace Engine {
class GameObject;
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// The start screen's Stats panel: Open reads the data folder afresh (PlayerStats, BestTimes,
// DailyResults) and writes it into `_body`: races, wins and the best time per difficulty, the
// best streak, the longest word, days in a row and dailies played.
class StatsMenu : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<StatsMenu>& fields);

    void Open();
    void Close();

    // The panel's text for what the data folder holds now.
    static std::string Describe();

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::Text> _body;
};
