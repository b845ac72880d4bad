#include "game/GameTypes.h"

#include "engine/platform/EngineTypes.h"
#include "game/demos/DemoTypes.h"
#include "lib/controls/ControlsTypes.h"
#include "lib/ui/UITypes.h"

void RegisterGameTypes() {
    Engine::RegisterEngineTypes();
    Brindle::Controls::RegisterControlsTypes();
    Brindle::UI::RegisterUITypes();
    RegisterWordsTypes();
    RegisterKeyboardTypes();
    RegisterStairsTypes();
    RegisterDemoTypes();
}
