/*
 * Collects the edges of one clause and expands them over its sources. AddTo and AddToPrevious
 * return the clause itself, so calls can be chained. The table builder later asks States which
 * states the clause mentions, then uses ForEach to pair sources with edges.
 */
#include "lib/automaton/pushdown/TransitionCollection.h"

#include <stdexcept>

namespace Brindle::PushdownAutomaton {

TransitionCollection::TransitionCollection(std::shared_ptr<const StateSet> sources, StateSet exclude)
    : _exclude(std::move(exclude)), _sources(std::move(sources)) {
    // Checked first, since the next test dereferences the pointer.
    if (!_sources) throw std::invalid_argument("Invalid sources reference.");
    if (_sources->contains(nullptr)) throw std::invalid_argument("Invalid source state reference.");
    if (_exclude.contains(nullptr)) throw std::invalid_argument("Invalid excluded state reference.");
}

TransitionCollection& TransitionCollection::AddTo(std::string name, IState* target, Condition first,
                                                  std::vector<Condition> rest) {
    _transitions.push_back(
        std::make_shared<Transition>(std::move(name), target, std::move(first), std::move(rest)));
    // Reached only when the Transition constructor has accepted the target, so _targets never
    // holds null.
    _targets.insert(target);
    return *this;
}

TransitionCollection& TransitionCollection::AddToPrevious(std::string name, Condition first,
                                                          std::vector<Condition> rest) {
    _transitions.push_back(std::make_shared<Transition>(std::move(name), std::move(first), std::move(rest)));
    return *this;
}

StateSet TransitionCollection::States() const {
    StateSet states;
    // A From without any To or ToPrevious therefore adds no states to what a FromAny clause
    // covers.
    if (_transitions.empty()) return states;
    states.insert(_sources->begin(), _sources->end());
    states.insert(_exclude.begin(), _exclude.end());
    states.insert(_targets.begin(), _targets.end());
    return states;
}

void TransitionCollection::ForEach(
    const std::function<void(IState*, const std::shared_ptr<const ITransition>&)>& visit) const {
    // Sources come in the set's unspecified order, but each one meets the edges in the order they
    // were added, and that order is their priority. The set is read live, so `visit` must not
    // insert into it.
    for (IState* source : *_sources) {
        if (_exclude.contains(source)) continue;
        for (const auto& transition : _transitions)
            visit(source, transition);
    }
}

} // namespace Brindle::PushdownAutomaton
