#include "lib/ui/UITypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "lib/ui/FloatingTextManagerUI.h"
#include "lib/ui/ImageFaderUI.h"
#include "lib/ui/WindowUI.h"

namespace Brindle::UI {

void RegisterUITypes() {
    Engine::TypeRegistry::Register<WindowUI>();
    Engine::TypeRegistry::Register<ImageFaderUI>();
    Engine::TypeRegistry::Register<FloatingTextManagerUI>();
}

} // namespace Brindle::UI
