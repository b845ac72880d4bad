#pragma once

namespace Brindle::Controls {

/// Makes the touch controls known to scene files by name ("TouchHandler", "TouchManager",
/// "SwerveFilter"), and registers how to put TouchHandler::DisableAll back to its start-up value.
void RegisterControlsTypes();

} // namespace Brindle::Controls
