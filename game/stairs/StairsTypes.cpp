/*
 * Hands the engine the stair race's types and the one reset they need, through a single call.
 * Nothing registers by itself when the program loads: both the reset and the types reach the
 * engine only once RegisterStairsTypes runs.
 */
#include "game/stairs/StairsTypes.h"

#include "engine/core/ClassState.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/stairs/ClearOfRacers.h"
#include "game/stairs/Climber.h"
#include "game/stairs/FinishLine.h"
#include "game/stairs/FloatingStair.h"
#include "game/stairs/GhostClimber.h"
#include "game/stairs/Jumpman.h"
#include "game/stairs/RivalIndicators.h"
#include "game/stairs/SlidingStair.h"
#include "game/stairs/StairGenerator.h"
#include "game/stairs/Staircase.h"
#include "game/stairs/StaircaseAI.h"
#include "game/stairs/StaircaseTheme.h"
#include "game/stairs/Zoomer.h"
#include "game/stairs/ZoomerV2.h"

namespace {
void ResetStairsState() {
    // The count is a static member, shared by every FinishLine and outliving them all, so
    // destroying the objects leaves the last value in place until this assignment.
    FinishLine::MaxStairsCount = FinishLine::DEFAULT_MAX_STAIRS_COUNT;
}
} // namespace

void RegisterStairsTypes() {
    // Only the function's address is passed here; this line itself does not change the count.
    Engine::ClassState::RegisterReset(&ResetStairsState);
    Engine::TypeRegistry::Register<FinishLine>();
    Engine::TypeRegistry::Register<FloatingStair>();
    Engine::TypeRegistry::Register<SlidingStair>();
    // A data asset rather than a behaviour, yet it goes through the same registry call as the
    // components.
    Engine::TypeRegistry::Register<StaircaseTheme>();
    Engine::TypeRegistry::Register<StairGenerator>();
    Engine::TypeRegistry::Register<Staircase>();
    Engine::TypeRegistry::Register<Climber>();
    Engine::TypeRegistry::Register<StaircaseAI>();
    Engine::TypeRegistry::Register<Zoomer>();
    Engine::TypeRegistry::Register<ZoomerV2>();
    Engine::TypeRegistry::Register<Jumpman>();
    Engine::TypeRegistry::Register<RivalIndicators>();
    Engine::TypeRegistry::Register<GhostClimber>();
    Engine::TypeRegistry::Register<ClearOfRacers>();
}
