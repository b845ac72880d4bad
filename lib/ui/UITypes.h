#pragma once

namespace Brindle::UI {

// Makes the UI helpers known to scene files by name ("WindowUI", "ImageFaderUI").
void RegisterUITypes();

} // namespace Brindle::UI
