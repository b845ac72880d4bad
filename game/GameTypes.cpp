#include "game/GameTypes.h"

#include "engine/platform/EngineTypes.h"
#include "lib/controls/ControlsTypes.h"
#include "lib/ui/UITypes.h"

void RegisterGameTypes() {
    Engine::RegisterEngineTypes();
    Brindle::Controls::RegisterControlsTypes();
    Brindle::UI::RegisterUITypes();
    RegisterWordsTypes();
    RegisterKeyboardTypes();
    RegisterStairsTypes();
}
