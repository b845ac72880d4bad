#include "lib/ui/UITypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "lib/ui/ImageFaderUI.h"
#include "lib/ui/WindowUI.h"

namespace Brindle::UI {

void RegisterUITypes() {
    Engine::TypeRegistry::Register<WindowUI>();
    Engine::TypeRegistry::Register<ImageFaderUI>();
}

} // namespace Brindle::UI
