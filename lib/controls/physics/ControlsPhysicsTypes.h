#pragma once

namespace Brindle::Controls {

/// Registers the touch controls that move rigid bodies (native builds only).
void RegisterControlsPhysicsTypes();

} // namespace Brindle::Controls
