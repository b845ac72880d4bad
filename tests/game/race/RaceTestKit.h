#pragma once

#include "engine/input/KeyCode.h"
#include "engine/testing/Harness.h"
#include "game/GameTypes.h"
#include "game/words/Difficulty.h"

// What the race tests share: the race scene loaded as the program starts it, and a letter's key.
namespace RaceTestKit {

// The first scene of the build list at the Normal level, woken and one frame on.
inline void LoadRaceScene(Engine::Harness& h) {
    Difficulty::SetCurrent(Difficulty::Level::Normal);
    RegisterGameTypes();
    h.LoadBuildIndex(0);
    h.Step();
}

inline Engine::KeyCode KeyFor(char c) {
    return static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::A) + (c - 'a'));
}

} // namespace RaceTestKit
