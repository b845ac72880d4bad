/*
 * Registers Dictionary and WordChecker with the engine's type registry, one call per type.
 */
#include "game/words/WordsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/words/Dictionary.h"
#include "game/words/WordChecker.h"

void RegisterWordsTypes() {
    Engine::TypeRegistry::Register<Dictionary>();
    Engine::TypeRegistry::Register<WordChecker>();
}
