#include "game/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/words/Dictionary.h"

void RegisterWordsTypes() {
    Engine::TypeRegistry::Register<Dictionary>();
}
