#pragma once

namespace Brindle::PushdownAutomaton {

/// A state of an Automaton. States belong to the caller: the machine, its tables and its history
/// hold plain pointers and compare states by identity, so a state must outlive every machine and
/// table that names it.
class IState {
public:
    virtual ~IState() = default;
    /// When the machine enters the state through a transition (never for the initial state).
    virtual void OnEntry() = 0;
    /// When the machine leaves the state through a transition.
    virtual void OnExit() = 0;
    /// Once per Automaton::Tick while the state is current, after any transition of that tick.
    virtual void OnTick() = 0;
};

} // namespace Brindle::PushdownAutomaton
