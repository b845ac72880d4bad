/*
 * Flattens clauses into a lookup from source state to an ordered list of edges. Build goes over
 * the clauses twice: first to complete the set of all states, then to expand each clause, because
 * a FromAny clause reads that same set and must see states named by later clauses. The lists hold
 * plain pointers, kept alive by the shared ones in _owned.
 */
#include "lib/automaton/pushdown/TransitionTable.h"

namespace Brindle::PushdownAutomaton {

bool TransitionTable::TryGetTransitions(const IState* source,
                                        std::span<const ITransition* const>& transitions) const {
    const auto found = _transitions.find(source);
    if (found == _transitions.end()) return false;
    transitions = std::span<const ITransition* const>(found->second.data(), found->second.size());
    return true;
}

TransitionCollection& TransitionTable::Builder::AddFrom(StateSet sources) {
    // Each clause is its own heap object, so the returned reference survives growth of
    // _collections.
    _collections.push_back(std::make_unique<TransitionCollection>(
        std::make_shared<const StateSet>(std::move(sources)), StateSet{}));
    return *_collections.back();
}

TransitionCollection& TransitionTable::Builder::AddFromAny(StateSet except) {
    _collections.push_back(std::make_unique<TransitionCollection>(_allStates, std::move(except)));
    return *_collections.back();
}

std::shared_ptr<TransitionTable> TransitionTable::Builder::Build() {
    for (const auto& collection : _collections) {
        // States() is a fresh set, so a FromAny clause may add to the set it reads from.
        StateSet states = collection->States();
        _allStates->insert(states.begin(), states.end());
    }
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<TransitionTable> table(new TransitionTable());
    for (const auto& collection : _collections) {
        collection->ForEach([&table](IState* source, const std::shared_ptr<const ITransition>& transition) {
            // A later clause for the same source appends to the existing list and so ranks below
            // earlier ones.
            table->_transitions[source].push_back(transition.get());
        });
        const auto& transitions = collection->Transitions();
        table->_owned.insert(table->_owned.end(), transitions.begin(), transitions.end());
    }
    return table;
}

} // namespace Brindle::PushdownAutomaton
