#pragma once

namespace Brindle::Utilities {

/// Makes the utility components known to scene files by name ("AutoDisable", "Initializater",
/// "PrototypeManager", ...).
void RegisterUtilitiesTypes();

} // namespace Brindle::Utilities
