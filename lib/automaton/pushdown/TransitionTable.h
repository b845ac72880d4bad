#pragma once

#include "lib/automaton/pushdown/ITransitionTable.h"
#include "lib/automaton/pushdown/StateSet.h"
#include "lib/automaton/pushdown/TransitionCollection.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Brindle::PushdownAutomaton {

/// Transitions by source state. A source's list holds its transitions grouped by clause in the
/// order the clauses were made, and within a clause in the order of To / ToPrevious: the first
/// valid one wins. Made only by its Builder; shares the transitions with the builder's clauses.
class TransitionTable final : public ITransitionTable {
public:
    class Builder;

    bool TryGetTransitions(const IState* source,
                           std::span<const ITransition* const>& transitions) const override;

private:
    TransitionTable() = default;

    std::unordered_map<const IState*, std::vector<const ITransition*>> _transitions;
    std::vector<std::shared_ptr<const ITransition>> _owned;
};

/// Assembles tables clause by clause:
///
///    TransitionTable::Builder b;
///    b.From(&idle).To(&run, [&] { return speed > 0; });
///    b.FromAny(&dead).To(&dead, [&] { return health <= 0; });
///    b.From(&pause).ToPrevious([&] { return resumed; });
///
/// The builder may be kept and built again; each Build makes a new table from every clause so far.
class TransitionTable::Builder {
public:
    /// A clause whose sources are `source` and `sources`; the reference stays valid for the
    /// builder's life. Throws std::invalid_argument for a null state.
    template <typename... States>
    TransitionCollection& From(IState* source, States*... sources) {
        return AddFrom(StateSet{source, static_cast<IState*>(sources)...});
    }
    /// A clause for every state any clause with transitions mentions when the table is built
    /// (clauses made later included), except `except`.
    template <typename... States>
    TransitionCollection& FromAny(States*... except) {
        return AddFromAny(StateSet{static_cast<IState*>(except)...});
    }
    /// From, with the sources as a set; std::invalid_argument for a null state in it.
    TransitionCollection& AddFrom(StateSet sources);
    /// FromAny, with the excluded states as a set.
    TransitionCollection& AddFromAny(StateSet except);

    /// The table of every clause so far, each source's transitions in clause order; the builder
    /// may go on and build again.
    std::shared_ptr<TransitionTable> Build();

private:
    std::vector<std::unique_ptr<TransitionCollection>> _collections;
    std::shared_ptr<StateSet> _allStates = std::make_shared<StateSet>();
};

} // namespace Brindle::PushdownAutomaton
