#pragma once

#include "lib/automaton/pushdown/IStateStack.h"

#include <vector>

namespace Brindle::PushdownAutomaton {

/// A history of fixed capacity: a ring that forgets its oldest entry when a push finds it full.
/// Capacity 0 holds nothing (every push is dropped). Never allocates after construction.
class DropOutStack final : public IStateStack {
public:
    /// A negative size gives capacity 0.
    explicit DropOutStack(int maxSize);

    /// States held, at most Capacity().
    int Count() const override { return _count; }
    /// The most states held; a push beyond it forgets the oldest.
    int Capacity() const { return static_cast<int>(_states.size()); }
    ///@{
    /// Throw std::runtime_error on an empty ring, with "Trying to peek but DropOutStack is empty."
    /// and "Trying to pop but DropOutStack is empty.".
    IState* Peek() const override;
    IState* Pop() override;
    /// Adds `state` on top, forgetting the oldest when full; with capacity 0 it is dropped.
    ///@}
    void Push(IState* state) override;
    /// Forgets every state; the capacity stays.
    void Clear() override;

private:
    std::vector<IState*> _states;
    int _topIndex = 0; // the slot the next push writes
    int _count = 0;
};

} // namespace Brindle::PushdownAutomaton
