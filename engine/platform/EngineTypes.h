#pragma once

namespace Engine {

// Registers the engine's own component and asset types by name, so scene files can use them.
// Safe to call more than once.
void RegisterEngineTypes();

} // namespace Engine
