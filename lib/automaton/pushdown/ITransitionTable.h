#pragma once

#include <span>

namespace Brindle::PushdownAutomaton {

class IState;
class ITransition;

/// Transitions by source state, in priority order.
class ITransitionTable {
public:
    virtual ~ITransitionTable() = default;
    /// False when `source` has no transitions. The span stays valid as long as the table does.
    virtual bool TryGetTransitions(const IState* source,
                                   std::span<const ITransition* const>& transitions) const = 0;
};

} // namespace Brindle::PushdownAutomaton
