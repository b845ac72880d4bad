#pragma once

#include "lib/automaton/pushdown/StateSet.h"
#include "lib/automaton/pushdown/Transition.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brindle::PushdownAutomaton {

/// One clause of a transition table: from these sources (except the excluded ones) take these
/// transitions, in the order they were added. Made by TransitionTable::Builder::From / FromAny.
class TransitionCollection {
public:
    using Condition = Transition::Condition;

    /// `sources` is shared: a FromAny clause sees the builder's set of every state, as it stands
    /// when the table is built. Throws std::invalid_argument when either set is missing or names
    /// a null state.
    TransitionCollection(std::shared_ptr<const StateSet> sources, StateSet exclude);

    /// A transition to `target` (std::invalid_argument when it is null); a guard may be empty
    /// (nullptr), which counts as passed.
    template <typename... Guards>
    TransitionCollection& To(IState* target, Condition guardCondition, Guards&&... guardConditions) {
        return AddTo("No description", target, std::move(guardCondition),
                     {Condition(std::forward<Guards>(guardConditions))...});
    }
    /// The same, named `transitionName` in messages and debugging.
    template <typename... Guards>
    TransitionCollection& To(std::string transitionName, IState* target, Condition guardCondition,
                             Guards&&... guardConditions) {
        return AddTo(std::move(transitionName), target, std::move(guardCondition),
                     {Condition(std::forward<Guards>(guardConditions))...});
    }
    /// A transition back to the previous state; skipped while the history is empty.
    template <typename... Guards>
    TransitionCollection& ToPrevious(Condition guardCondition, Guards&&... guardConditions) {
        return AddToPrevious("No description", std::move(guardCondition),
                             {Condition(std::forward<Guards>(guardConditions))...});
    }
    /// The same, named `transitionName` in messages and debugging.
    template <typename... Guards>
    TransitionCollection& ToPrevious(std::string transitionName, Condition guardCondition,
                                     Guards&&... guardConditions) {
        return AddToPrevious(std::move(transitionName), std::move(guardCondition),
                             {Condition(std::forward<Guards>(guardConditions))...});
    }

    /// Empty when the clause has no transitions; otherwise its sources, excluded states and
    /// targets together. A new set each call.
    StateSet States() const;

    /// The transitions in the order they were added.
    const std::vector<std::shared_ptr<const ITransition>>& Transitions() const { return _transitions; }

    /// Every (source, transition) pair: each source not excluded, with each transition in order.
    void ForEach(const std::function<void(IState*, const std::shared_ptr<const ITransition>&)>& visit) const;

private:
    TransitionCollection& AddTo(std::string name, IState* target, Condition first,
                                std::vector<Condition> rest);
    TransitionCollection& AddToPrevious(std::string name, Condition first, std::vector<Condition> rest);

    std::vector<std::shared_ptr<const ITransition>> _transitions;
    StateSet _targets;
    StateSet _exclude;
    std::shared_ptr<const StateSet> _sources;
};

} // namespace Brindle::PushdownAutomaton
