/*
 * Ends the clause chain by joining a table with a history. Each Build makes a new table and a new,
 * empty history, so machines from one builder share neither, though they do share the transitions
 * and their guards.
 */
#include "lib/automaton/pushdown/AutomatonBuilder.h"

#include "lib/automaton/pushdown/DropOutStack.h"
#include "lib/automaton/pushdown/UnlimitedStack.h"

namespace Brindle::PushdownAutomaton {

std::unique_ptr<Automaton> AutomatonBuilder::Build(IState* initialState) {
    return std::make_unique<Automaton>(initialState, _tableBuilder.Build(),
                                       std::make_unique<UnlimitedStack>());
}

std::unique_ptr<Automaton> AutomatonBuilder::Build(IState* initialState, int stackCapacity) {
    return std::make_unique<Automaton>(initialState, _tableBuilder.Build(),
                                       std::make_unique<DropOutStack>(stackCapacity));
}

} // namespace Brindle::PushdownAutomaton
