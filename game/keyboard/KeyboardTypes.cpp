#include "game/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"

void RegisterKeyboardTypes() {}
