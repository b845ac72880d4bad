/*
 * Builds an edge from its guards and evaluates them on demand. The constructors put the first
 * guard and the rest into one list; those taking a description delegate to the plain ones and then
 * replace the default text. Which constructor ran decides whether the edge has a target, and
 * TryGetTarget passes that on to the caller.
 */
#include "lib/automaton/pushdown/Transition.h"

#include <stdexcept>
#include <utility>

namespace Brindle::PushdownAutomaton {

namespace {

// Both arguments are taken by value so the guards can be moved into the list. The first guard goes
// in front, which keeps the checking order the caller gave.
std::vector<Transition::Condition> Gather(Transition::Condition first,
                                          std::vector<Transition::Condition> rest) {
    std::vector<Transition::Condition> all;
    all.reserve(rest.size() + 1);
    all.push_back(std::move(first));
    for (auto& c : rest)
        all.push_back(std::move(c));
    return all;
}

} // namespace

Transition::Transition(IState* target, Condition condition, std::vector<Condition> conditions)
    : _hasTarget(true), _target(target), _conditions(Gather(std::move(condition), std::move(conditions))) {
    // A machine taking a null target would have no current state to tick.
    if (!target) throw std::invalid_argument("Invalid target reference.");
}

Transition::Transition(std::string description, IState* target, Condition condition,
                       std::vector<Condition> conditions)
    : Transition(target, std::move(condition), std::move(conditions)) {
    _description = std::move(description);
}

Transition::Transition(Condition condition, std::vector<Condition> conditions)
    : _conditions(Gather(std::move(condition), std::move(conditions))) {}

Transition::Transition(std::string description, Condition condition, std::vector<Condition> conditions)
    : Transition(std::move(condition), std::move(conditions)) {
    _description = std::move(description);
}

bool Transition::IsValid() const {
    for (const Condition& condition : _conditions) {
        // The emptiness test comes first because calling an empty std::function throws
        // std::bad_function_call. Guards after the first false one do not run.
        if (condition && !condition()) return false;
    }
    return true;
}

bool Transition::TryGetTarget(IState*& state) const {
    if (!_hasTarget) return false;
    state = _target;
    return true;
}

} // namespace Brindle::PushdownAutomaton
