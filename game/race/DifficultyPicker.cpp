/*
 * Stores the difficulty the player picks in the game settings and colours the buttons to match. A
 * press goes through Choose, which changes the settings and then repaints from them.
 */
#include "game/race/DifficultyPicker.h"

#include "game/settings/GameSettings.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Image.h"

void DifficultyPicker::Reflect(Engine::Fields<DifficultyPicker>& fields) {
    fields.Name("DifficultyPicker");
    fields.Field("_buttons", &DifficultyPicker::_buttons);
    fields.Field("_selectedColor", &DifficultyPicker::_selectedColor);
    fields.Field("_idleColor", &DifficultyPicker::_idleColor);
    fields.Method("ChooseEasy", &DifficultyPicker::ChooseEasy);
    fields.Method("ChooseNormal", &DifficultyPicker::ChooseNormal);
    fields.Method("ChooseHard", &DifficultyPicker::ChooseHard);
}

void DifficultyPicker::Start() {
    Paint();
}

void DifficultyPicker::Choose(Difficulty::Level level) {
    // Kept with the other settings, so the next start offers the same level.
    GameSettings settings = GameSettings::Current();
    // Only the difficulty changes in this copy, so the other settings go back as they were. Paint
    // comes last because it reads the level back.
    settings.difficulty = level;
    GameSettings::Change(settings);
    Paint();
}

void DifficultyPicker::Paint() {
    // The level's enum value serves as an index, so `_buttons` must follow the enum's order: value
    // 1 lights the second button.
    const auto chosen = static_cast<std::size_t>(Difficulty::Current());
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        if (Engine::Image* image = _buttons[i].Get())
            image->SetColor(i == chosen ? _selectedColor : _idleColor);
    }
}
