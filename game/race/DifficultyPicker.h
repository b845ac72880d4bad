#pragma once

#include "game/settings/Difficulty.h"

#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {
class Image;
template <typename T>
struct Fields;
} // namespace Engine

// The Easy / Normal / Hard choice on the start panel: scene buttons call ChooseEasy,
// ChooseNormal or ChooseHard, which set Difficulty::Current(); `_buttons` (Easy, Normal, Hard
// in that order) show the chosen one in `_selectedColor` and the others in `_idleColor`.
class DifficultyPicker : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<DifficultyPicker>& fields);

    void Choose(Difficulty::Level level);
    void ChooseEasy() { Choose(Difficulty::Level::Easy); }
    void ChooseNormal() { Choose(Difficulty::Level::Normal); }
    void ChooseHard() { Choose(Difficulty::Level::Hard); }

protected:
    void Start() override;

private:
    void Paint();

    std::vector<Engine::Ref<Engine::Image>> _buttons;
    Engine::Color _selectedColor = Engine::Color(0.23f, 0.53f, 1.0f, 1.0f);
    Engine::Color _idleColor = Engine::Color(0.13f, 0.13f, 0.23f, 0.6f);
};
