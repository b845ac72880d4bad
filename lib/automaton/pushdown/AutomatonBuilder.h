#pragma once

#include "lib/automaton/pushdown/Automaton.h"
#include "lib/automaton/pushdown/TransitionTable.h"

#include <memory>

namespace Brindle::PushdownAutomaton {

/// A transition table builder that ends in a machine:
///
///    AutomatonBuilder builder;
///    builder.From(&walk).To(&jump, [&] { return jumpPressed; });
///    builder.From(&jump).ToPrevious([&] { return grounded; });
///    auto machine = builder.Build(&walk);      // unbounded history
///    auto bounded = builder.Build(&walk, 4);   // a history of the last 4 states
class AutomatonBuilder {
public:
    /// A clause whose sources are `source` and `sources`, to which To and ToPrevious add
    /// transitions; std::invalid_argument for a null state.
    template <typename... States>
    TransitionCollection& From(IState* source, States*... sources) {
        return _tableBuilder.From(source, sources...);
    }
    /// A clause for every state the table mentions when it is built, except `except`.
    template <typename... States>
    TransitionCollection& FromAny(States*... except) {
        return _tableBuilder.FromAny(except...);
    }

    /// With an UnlimitedStack.
    std::unique_ptr<Automaton> Build(IState* initialState);
    /// With a DropOutStack of `stackCapacity` (0 or less: no history at all).
    std::unique_ptr<Automaton> Build(IState* initialState, int stackCapacity);

private:
    TransitionTable::Builder _tableBuilder;
};

} // namespace Brindle::PushdownAutomaton
