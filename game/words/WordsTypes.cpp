#include "game/GameTypes.h"

#include "engine/core/ClassState.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/settings/GameSettings.h"
#include "game/words/DailyRaceButton.h"
#include "game/words/DemoManager.h"
#include "game/words/Dictionary.h"
#include "game/words/DifficultyPicker.h"
#include "game/words/FinishCelebration.h"
#include "game/words/GhostMarker.h"
#include "game/words/GhostRace.h"
#include "game/words/HiddenUntilGo.h"
#include "game/words/HowToPlay.h"
#include "game/words/LetterCover.h"
#include "game/words/PauseMenu.h"
#include "game/words/RaceCountdown.h"
#include "game/words/RaceKey.h"
#include "game/words/RaceProgressBar.h"
#include "game/words/RaceResults.h"
#include "game/words/RaceScreenLayout.h"
#include "game/words/RaceSeed.h"
#include "game/words/RaceSounds.h"
#include "game/words/RaceStandings.h"
#include "game/words/RaceSummary.h"
#include "game/words/SettingsMenu.h"
#include "game/words/StatsMenu.h"
#include "game/words/StreakCallout.h"
#include "game/words/VerdictHaptics.h"
#include "game/words/WordChecker.h"

namespace {
void ResetWordsState() {
    GameSettings::Reset();
    HowToPlay::ShowOnStart = false;
    RaceSeed::Reset();
    RaceKey::Reset();
}
} // namespace

void RegisterWordsTypes() {
    Engine::ClassState::RegisterReset(&ResetWordsState);
    Engine::TypeRegistry::Register<Dictionary>();
    Engine::TypeRegistry::Register<WordChecker>();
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
