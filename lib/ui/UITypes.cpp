/*
 * Registers the UI component types with the engine's type registry in one place. It includes each
 * component's full header because Register takes the class itself as its template argument.
 */
#include "lib/ui/UITypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "lib/ui/DebugLabel.h"
#include "lib/ui/FloatingTextManagerUI.h"
#include "lib/ui/FocusInputField.h"
#include "lib/ui/FpsDisplay.h"
#include "lib/ui/ImageFaderUI.h"
#include "lib/ui/WindowUI.h"

namespace Brindle::UI {

void RegisterUITypes() {
    Engine::TypeRegistry::Register<WindowUI>();
    Engine::TypeRegistry::Register<ImageFaderUI>();
    Engine::TypeRegistry::Register<DebugUtilities::DebugLabel>();
    Engine::TypeRegistry::Register<DebugUtilities::FpsDisplay>();
    Engine::TypeRegistry::Register<FocusInputField>();
    Engine::TypeRegistry::Register<FloatingTextManagerUI>();
}

} // namespace Brindle::UI
