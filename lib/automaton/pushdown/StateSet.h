#pragma once

#include <unordered_set>

namespace Brindle::PushdownAutomaton {

class IState;

/// States by identity.
using StateSet = std::unordered_set<IState*>;

} // namespace Brindle::PushdownAutomaton
