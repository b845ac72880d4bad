#pragma once

namespace Brindle::Shake {

/// Makes "Shaker" and "ShakerPreset" known to scene and asset files by name.
void RegisterShakeTypes();

} // namespace Brindle::Shake
