#pragma once

namespace Brindle::Miscellaneous {

/// Makes "Motor", "DistanceRotator", "AutoRotator" and "Follow" known to scene files by name.
void RegisterMiscellaneousTypes();

} // namespace Brindle::Miscellaneous
