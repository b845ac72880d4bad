/*
 * Registers the control components, including two from the Miscellaneous namespace, and hands over
 * a callback that resets their shared state.
 */
#include "lib/controls/ControlsTypes.h"

#include "engine/core/ClassState.h"
#include "engine/reflect/TypeRegistry.h"
#include "lib/controls/LineDrawer.h"
#include "lib/controls/PlanarConstraint.h"
#include "lib/controls/SwerveFilter.h"
#include "lib/controls/TouchHandler.h"
#include "lib/controls/TouchManager.h"

namespace Brindle::Controls {

namespace {
// DisableAll is static, so it keeps its last value for the life of the process until something
// assigns it; this callback is what puts it back.
void ResetControlsState() {
    TouchHandler::DisableAll = false;
}
} // namespace

void RegisterControlsTypes() {
    Engine::TypeRegistry::Register<TouchHandler>();
    Engine::TypeRegistry::Register<TouchManager>();
    Engine::TypeRegistry::Register<SwerveFilter>();
    Engine::TypeRegistry::Register<Brindle::Miscellaneous::PlanarConstraint>();
    Engine::TypeRegistry::Register<Brindle::Miscellaneous::LineDrawer>();
    Engine::ClassState::RegisterReset(&ResetControlsState);
}

} // namespace Brindle::Controls
