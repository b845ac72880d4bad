/*
 * Hands the component classes of this directory to the engine's type registry in a single
 * function. It keeps no state of its own and takes each class purely as a template argument, so a
 * component's header has to be included here before its Register line can be added.
 */
#include "game/keyboard/KeyboardTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/keyboard/KeyboardTest.h"
#include "game/keyboard/LetterButton.h"
#include "game/keyboard/LetterStair.h"
#include "game/keyboard/PreviewStair.h"
#include "game/keyboard/PreviewStaircase.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/keyboard/RadialKeyboardAppearance.h"
#include "game/keyboard/RadialKeyboardEntry.h"
#include "game/keyboard/TooShortNotice.h"
#include "game/keyboard/WheelKeys.h"
#include "game/keyboard/WheelShuffle.h"
#include "game/keyboard/WordRewardDisplay.h"

// The calls pass no values to one another; each names just one class, and a new component needs
// its own line.
void RegisterKeyboardTypes() {
    Engine::TypeRegistry::Register<RadialKeyboard>();
    Engine::TypeRegistry::Register<LetterButton>();
    Engine::TypeRegistry::Register<RadialKeyboardAppearance>();
    Engine::TypeRegistry::Register<RadialKeyboardEntry>();
    Engine::TypeRegistry::Register<PreviewStair>();
    Engine::TypeRegistry::Register<PreviewStaircase>();
    Engine::TypeRegistry::Register<WheelShuffle>();
    Engine::TypeRegistry::Register<KeyboardTest>();
    Engine::TypeRegistry::Register<LetterStair>();
    Engine::TypeRegistry::Register<WordRewardDisplay>();
    Engine::TypeRegistry::Register<WheelKeys>();
    Engine::TypeRegistry::Register<TooShortNotice>();
}
