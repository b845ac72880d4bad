#include "game/GameTypes.h"

#include "engine/platform/EngineTypes.h"

void RegisterGameTypes() {
    Engine::RegisterEngineTypes();
    RegisterWordsTypes();
    RegisterKeyboardTypes();
    RegisterStairsTypes();
}
