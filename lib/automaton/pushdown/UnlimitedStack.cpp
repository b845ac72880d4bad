/*
 * Treats the back of the vector as the top; the emptiness checks are needed because back() and
 * pop_back() on an empty vector are undefined behaviour.
 */
#include "lib/automaton/pushdown/UnlimitedStack.h"

#include <stdexcept>

namespace Brindle::PushdownAutomaton {

IState* UnlimitedStack::Peek() const {
    if (_states.empty()) throw std::runtime_error("Stack empty.");
    return _states.back();
}

IState* UnlimitedStack::Pop() {
    if (_states.empty()) throw std::runtime_error("Stack empty.");
    IState* top = _states.back();
    _states.pop_back();
    return top;
}

} // namespace Brindle::PushdownAutomaton
