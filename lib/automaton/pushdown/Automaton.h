#pragma once

#include "engine/core/Event.h"
#include "lib/automaton/pushdown/IState.h"
#include "lib/automaton/pushdown/IStateStack.h"
#include "lib/automaton/pushdown/ITransitionTable.h"

#include <memory>

namespace Brindle::PushdownAutomaton {

/// A finite-state machine with a history. It moves only inside Tick, at most once per call:
/// the first valid transition of the current state's list is taken (a targeted one pushes the
/// state it leaves; one back to the previous state pops, and is skipped while the history is
/// empty), then the current state ticks. A transition runs, in order: the old state's OnExit,
/// OnTransitioning, the change of CurrentState, OnTransitioned, the new state's OnEntry.
///
/// Ticking allocates nothing, except when an UnlimitedStack outgrows its storage.
class Automaton {
public:
    /// Throws std::invalid_argument("Invalid initialState reference."), then "...transitionTable..."
    /// and "...stack..." for a missing argument, in that order. Starts in `initialState` without
    /// calling its OnEntry.
    Automaton(IState* initialState, std::shared_ptr<const ITransitionTable> transitionTable,
              std::unique_ptr<IStateStack> stack);
    Automaton(const Automaton&) = delete;
    Automaton& operator=(const Automaton&) = delete;

    /// The state given at construction, to which Reset returns; never null.
    IState* InitialState() const { return _initialState; }
    /// The state the last Tick left current; the initial state before the first.
    IState* CurrentState() const { return _currentState; }

    /// Back to the initial state with an empty history; no state callback and no event runs.
    void Reset();
    /// Takes the first valid transition of the current state's list, if any, then calls the (new)
    /// current state's OnTick. Guards run in list order and stop at the first that holds.
    void Tick();
    /// False when the history is empty; otherwise its top, left in place.
    bool TryGetPreviousState(IState*& state) const;

    /// Raised after the old state's OnExit, while CurrentState is still the old state.
    Engine::Event<> OnTransitioning;
    /// Raised once CurrentState is the new state, before its OnEntry.
    Engine::Event<> OnTransitioned;

private:
    bool FindTransition(IState* source, IState*& target);
    void Perform(IState* target);

    IState* _initialState = nullptr;
    IState* _currentState = nullptr;
    std::shared_ptr<const ITransitionTable> _table;
    std::unique_ptr<IStateStack> _stack;
};

} // namespace Brindle::PushdownAutomaton
