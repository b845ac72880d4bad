#include "lib/controls/ControlsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "lib/controls/TouchHandler.h"

namespace Brindle::Controls {

void RegisterControlsTypes() {
    Engine::TypeRegistry::Register<TouchHandler>();
}

} // namespace Brindle::Controls
