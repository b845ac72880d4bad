#pragma once

namespace Brindle::PushdownAutomaton {

class IState;

/// The history of an Automaton: the states it left through targeted transitions.
class IStateStack {
public:
    virtual ~IStateStack() = default;
    /// States held.
    virtual int Count() const = 0;
    ///@{
    /// Both throw std::runtime_error when the stack is empty.
    virtual IState* Peek() const = 0;
    virtual IState* Pop() = 0;
    /// Adds `state` on top (a bounded history may forget its oldest to make room).
    ///@}
    virtual void Push(IState* state) = 0;
    /// Forgets every state.
    virtual void Clear() = 0;
};

} // namespace Brindle::PushdownAutomaton
