#pragma once

namespace Brindle::PushdownAutomaton {

class IState;

/// One guarded edge: to a given state, or back to the previous state of the history.
class ITransition {
public:
    virtual ~ITransition() = default;
    /// Whether the guards hold now.
    virtual bool IsValid() const = 0;
    /// True and the target for an edge to a given state; false (and `state` untouched) for an edge
    /// back to the previous state.
    virtual bool TryGetTarget(IState*& state) const = 0;
};

} // namespace Brindle::PushdownAutomaton
