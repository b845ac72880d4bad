#pragma once

#include "lib/automaton/pushdown/IStateStack.h"

#include <vector>

namespace Brindle::PushdownAutomaton {

/// An unbounded last-in-first-out history. Pushing allocates only when it outgrows its storage.
class UnlimitedStack final : public IStateStack {
public:
    /// States held.
    int Count() const override { return static_cast<int>(_states.size()); }
    ///@{
    /// Both throw std::runtime_error("Stack empty.") on an empty stack.
    IState* Peek() const override;
    IState* Pop() override;
    /// Adds `state` on top; allocates only when the storage must grow.
    ///@}
    void Push(IState* state) override { _states.push_back(state); }
    /// Forgets every state and keeps the storage.
    void Clear() override { _states.clear(); }

private:
    std::vector<IState*> _states;
};

} // namespace Brindle::PushdownAutomaton
