#pragma once

namespace Brindle::Experimental {

/// Makes "SimpleCharacterController" and "SimpleCharacterControllerInput" known to scene files.
void RegisterExperimentalTypes();

} // namespace Brindle::Experimental
