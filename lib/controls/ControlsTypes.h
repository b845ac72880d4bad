#pragma once

namespace Brindle::Controls {

// Makes the touch controls known to scene files by name ("TouchHandler", "TouchManager", "SwerveFilter").
void RegisterControlsTypes();

} // namespace Brindle::Controls
