#pragma once

namespace Brindle::UI {

/// Makes the UI helpers known to scene files by name ("WindowUI", "ImageFaderUI", "DebugLabel",
/// "FpsDisplay").
void RegisterUITypes();

} // namespace Brindle::UI
