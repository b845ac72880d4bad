#include "lib/controls/ControlsTypes.h"

#include "engine/core/ClassState.h"
#include "engine/reflect/TypeRegistry.h"
#include "lib/controls/TouchHandler.h"

namespace Brindle::Controls {

namespace {
void ResetControlsState() {
    TouchHandler::DisableAll = false;
}
} // namespace

void RegisterControlsTypes() {
    Engine::TypeRegistry::Register<TouchHandler>();
    Engine::ClassState::RegisterReset(&ResetControlsState);
}

} // namespace Brindle::Controls
