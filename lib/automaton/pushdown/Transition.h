#pragma once

#include "lib/automaton/pushdown/ITransition.h"

#include <functional>
#include <string>
#include <vector>

namespace Brindle::PushdownAutomaton {

/// An edge guarded by any number of callbacks, checked in the order given: the first that returns
/// false makes the edge invalid; an empty callback counts as passed, and so does having none.
class Transition final : public ITransition {
public:
    using Condition = std::function<bool()>;

    /// To `target`. Throws std::invalid_argument when `target` is null.
    Transition(IState* target, Condition condition, std::vector<Condition> conditions = {});
    /// The same, with a description for messages and debugging ("No description" otherwise).
    Transition(std::string description, IState* target, Condition condition,
               std::vector<Condition> conditions = {});
    /// Back to the previous state of the history.
    explicit Transition(Condition condition, std::vector<Condition> conditions = {});
    /// The same, with a description for messages and debugging ("No description" otherwise).
    Transition(std::string description, Condition condition, std::vector<Condition> conditions = {});

    /// "No description" unless one was given.
    const std::string& Description() const { return _description; }

    bool IsValid() const override;
    bool TryGetTarget(IState*& state) const override;

private:
    std::string _description = "No description";
    bool _hasTarget = false;
    IState* _target = nullptr;
    std::vector<Condition> _conditions;
};

} // namespace Brindle::PushdownAutomaton
