/*
 * Does the ring arithmetic of the bounded history. The newest entry sits one slot behind
 * _topIndex, and _count says how many slots behind it are live, so Clear can leave old pointers in
 * place.
 */
#include "lib/automaton/pushdown/DropOutStack.h"

#include <algorithm>
#include <stdexcept>

namespace Brindle::PushdownAutomaton {

DropOutStack::DropOutStack(int maxSize) : _states(static_cast<std::size_t>(std::max(0, maxSize)), nullptr) {}

IState* DropOutStack::Peek() const {
    if (_count == 0) throw std::runtime_error("Trying to peek but DropOutStack is empty.");
    const int capacity = Capacity();
    // Adding the capacity keeps the index from going negative: with capacity 4 and _topIndex 0,
    // the newest entry is in slot (0 + 4 - 1) % 4 = 3.
    return _states[static_cast<std::size_t>((_topIndex + capacity - 1) % capacity)];
}

IState* DropOutStack::Pop() {
    if (_count == 0) throw std::runtime_error("Trying to pop but DropOutStack is empty.");
    const int capacity = Capacity();
    _topIndex = (_topIndex + capacity - 1) % capacity;
    --_count;
    return _states[static_cast<std::size_t>(_topIndex)];
}

void DropOutStack::Push(IState* state) {
    const int capacity = Capacity();
    // Must come before the modulo below, which would divide by zero.
    if (capacity == 0) return;
    _states[static_cast<std::size_t>(_topIndex)] = state;
    _topIndex = (_topIndex + 1) % capacity;
    // On a full ring the write above replaced the oldest entry, so the count stays put.
    if (_count < capacity) ++_count;
}

void DropOutStack::Clear() {
    _count = 0;
    _topIndex = 0;
}

} // namespace Brindle::PushdownAutomaton
