#pragma once

#include "engine/input/KeyCode.h"
#include "engine/testing/Harness.h"
#include "game/GameTypes.h"
#include "game/settings/Difficulty.h"
#include "game/stairs/FinishLine.h"
#include "game/stairs/Staircase.h"

// What the race tests share: the race scene loaded as the program starts it, and a letter's key.
namespace RaceTestKit {

// The first scene of the build list at the Normal level, woken and one frame on.
inline void LoadRaceScene(Engine::Harness& h) {
    Difficulty::SetCurrent(Difficulty::Level::Normal);
    RegisterGameTypes();
    h.LoadBuildIndex(0);
    h.Step();
}

// Frames after the scene's first in which the staircases still make their pieces ahead (a batch
// a frame) or hand them back: the start screen's and the countdown's, which may allocate.
inline int WarmUpFrames() {
    const int batches =
        (FinishLine::MaxStairsCount + Staircase::WARM_UP_BATCH - 1) / Staircase::WARM_UP_BATCH;
    return 2 * batches;
}

inline Engine::KeyCode KeyFor(char c) {
    return static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::A) + (c - 'a'));
}

} // namespace RaceTestKit
