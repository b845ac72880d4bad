#pragma once

#include "engine/reflect/EnumTable.h"

// A letter button's touch mark, and the colour scheme a presenter gives it.
enum class LetterButtonState { Deselected = 0, Selected = 1, Hinted = 2 };

inline const Engine::EnumTable<LetterButtonState>& ReflectEnum(LetterButtonState) {
    static const Engine::EnumTable<LetterButtonState> table{{"Deselected", LetterButtonState::Deselected},
                                                            {"Selected", LetterButtonState::Selected},
                                                            {"Hinted", LetterButtonState::Hinted}};
    return table;
}
