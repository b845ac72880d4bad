/*
 * Moves between states with a stack of the states left behind: a transition that names a target
 * pushes its source, and one that names none returns to the state on top. Tick takes at most one
 * transition, then ticks whichever state is current, so a state just entered ticks in the same
 * call.
 */
#include "lib/automaton/pushdown/Automaton.h"

#include "lib/automaton/pushdown/ITransition.h"

#include <stdexcept>

namespace Brindle::PushdownAutomaton {

Automaton::Automaton(IState* initialState, std::shared_ptr<const ITransitionTable> transitionTable,
                     std::unique_ptr<IStateStack> stack)
    : _initialState(initialState), _table(std::move(transitionTable)), _stack(std::move(stack)) {
    if (!_initialState) throw std::invalid_argument("Invalid initialState reference.");
    if (!_table) throw std::invalid_argument("Invalid transitionTable reference.");
    if (!_stack) throw std::invalid_argument("Invalid stack reference.");
    Reset();
}

// Calls neither OnExit nor OnEntry, and raises no transition event.
void Automaton::Reset() {
    _currentState = _initialState;
    _stack->Clear();
}

void Automaton::Tick() {
    IState* target = nullptr;
    if (FindTransition(_currentState, target)) Perform(target);
    _currentState->OnTick();
}

bool Automaton::TryGetPreviousState(IState*& state) const {
    if (_stack->Count() == 0) return false;
    state = _stack->Peek();
    return true;
}

// The stack already changes here, so a true result must be followed by Perform. The first valid
// transition wins, except that one without a target is passed over while the stack is empty.
bool Automaton::FindTransition(IState* source, IState*& target) {
    std::span<const ITransition* const> transitions;
    if (!_table->TryGetTransitions(source, transitions)) return false;
    for (const ITransition* transition : transitions) {
        if (!transition->IsValid()) continue;
        IState* next = nullptr;
        if (transition->TryGetTarget(next)) {
            _stack->Push(source);
            target = next;
            return true;
        }
        if (_stack->Count() > 0) {
            target = _stack->Pop();
            return true;
        }
    }
    return false;
}

// OnTransitioning listeners still find the old state current; OnTransitioned listeners find the
// new one before its OnEntry has run.
void Automaton::Perform(IState* target) {
    _currentState->OnExit();
    OnTransitioning.Invoke();
    _currentState = target;
    OnTransitioned.Invoke();
    target->OnEntry();
}

} // namespace Brindle::PushdownAutomaton
