/*
 * Gathers the scene-visible types into one call: each library and game area registers its own
 * group, library first, and the screenshot component, which has no group here, is registered
 * directly at the end.
 */
#include "game/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/ScreenshotCaptor.h"
#include "game/demos/DemoTypes.h"
#include "game/keyboard/KeyboardTypes.h"
#include "game/race/RaceTypes.h"
#include "game/stairs/StairsTypes.h"
#include "game/words/WordsTypes.h"
#include "lib/controls/ControlsTypes.h"
#include "lib/ui/UITypes.h"
#include "lib/utilities/UtilitiesTypes.h"

void RegisterGameTypes() {
    Brindle::Controls::RegisterControlsTypes();
    Brindle::UI::RegisterUITypes();
    Brindle::Utilities::RegisterUtilitiesTypes();
    RegisterWordsTypes();
    RegisterRaceTypes();
    RegisterKeyboardTypes();
    RegisterStairsTypes();
    RegisterDemoTypes();
    Engine::TypeRegistry::Register<ScreenshotCaptor>();
}
