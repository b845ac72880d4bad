/*
 * Hands the engine the race's component types and one function that puts the race's static values
 * back. RegisterRaceTypes passes ResetRaceState on as a pointer and does not run it, so
 * registering leaves the settings and the seed as they are. The names are not given here: the
 * components state their own in Reflect, through fields.Name.
 */
#include "game/race/RaceTypes.h"

#include "engine/core/ClassState.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/race/DailyRaceButton.h"
#include "game/race/DemoManager.h"
#include "game/race/DifficultyPicker.h"
#include "game/race/FinishCelebration.h"
#include "game/race/GhostMarker.h"
#include "game/race/GhostRace.h"
#include "game/race/HiddenUntilGo.h"
#include "game/race/HowToPlay.h"
#include "game/race/LetterCover.h"
#include "game/race/PauseMenu.h"
#include "game/race/RaceCountdown.h"
#include "game/race/RaceKey.h"
#include "game/race/RaceProgressBar.h"
#include "game/race/RaceResults.h"
#include "game/race/RaceScreenLayout.h"
#include "game/race/RaceSeed.h"
#include "game/race/RaceSounds.h"
#include "game/race/RaceStandings.h"
#include "game/race/RaceSummary.h"
#include "game/race/SettingsMenu.h"
#include "game/race/StatsMenu.h"
#include "game/race/StreakCallout.h"
#include "game/race/VerdictHaptics.h"
#include "game/settings/GameSettings.h"

namespace {
// Static values outlive the components of a scene, so destroying those does not restore them. A
// new class-wide value of the race has to be put back here as well, or it carries over the reset.
void ResetRaceState() {
    GameSettings::Reset();
    // A plain static flag, set directly; the other three classes restore themselves through their
    // own Reset.
    HowToPlay::ShowOnStart = false;
    RaceSeed::Reset();
    RaceKey::Reset();
}
} // namespace

void RegisterRaceTypes() {
    // A function pointer with no object behind it, so the reset may touch static state only.
    Engine::ClassState::RegisterReset(&ResetRaceState);
    // The type is given as a template argument, which is why each component's full header is
    // included above.
    Engine::TypeRegistry::Register<DemoManager>();
    Engine::TypeRegistry::Register<RaceProgressBar>();
    Engine::TypeRegistry::Register<RaceCountdown>();
    Engine::TypeRegistry::Register<RaceStandings>();
    Engine::TypeRegistry::Register<DifficultyPicker>();
    Engine::TypeRegistry::Register<RaceSummary>();
    Engine::TypeRegistry::Register<RaceScreenLayout>();
    Engine::TypeRegistry::Register<HiddenUntilGo>();
    Engine::TypeRegistry::Register<RaceSounds>();
    Engine::TypeRegistry::Register<PauseMenu>();
    Engine::TypeRegistry::Register<LetterCover>();
    Engine::TypeRegistry::Register<SettingsMenu>();
    Engine::TypeRegistry::Register<HowToPlay>();
    Engine::TypeRegistry::Register<RaceSeed>();
    Engine::TypeRegistry::Register<RaceResults>();
    Engine::TypeRegistry::Register<DailyRaceButton>();
    Engine::TypeRegistry::Register<StatsMenu>();
    Engine::TypeRegistry::Register<GhostRace>();
    Engine::TypeRegistry::Register<GhostMarker>();
    Engine::TypeRegistry::Register<FinishCelebration>();
    Engine::TypeRegistry::Register<StreakCallout>();
    Engine::TypeRegistry::Register<VerdictHaptics>();
}
