#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Brindle::Pools {

/// A first-in first-out queue on one growable ring buffer. Unlike std::deque, which frees and
/// allocates blocks as the queue cycles, it allocates only when it holds more items than ever
/// before, so a pool's steady state costs no heap traffic. T must be default-constructible.
template <typename T>
class RingQueue {
public:
    /// Items held.
    std::size_t size() const { return _count; }
    /// True when no item is held.
    bool empty() const { return _count == 0; }

    ///@{
    /// The earliest pushed item; the queue must not be empty.
    T& front() { return _buffer[_head]; }
    const T& front() const { return _buffer[_head]; }
    ///@}

    /// Adds `item` at the back; allocates only when the queue holds more items than ever before.
    void push_back(T item) {
        if (_count == _buffer.size()) Grow();
        _buffer[(_head + _count) & (_buffer.size() - 1)] = std::move(item);
        ++_count;
    }

    /// Removes the front item; the queue must not be empty.
    void pop_front() {
        _buffer[_head] = T{};
        _head = (_head + 1) & (_buffer.size() - 1);
        --_count;
    }

private:
    void Grow() {
        std::vector<T> larger(_buffer.empty() ? 8 : _buffer.size() * 2);
        for (std::size_t i = 0; i < _count; ++i)
            larger[i] = std::move(_buffer[(_head + i) & (_buffer.size() - 1)]);
        _buffer = std::move(larger);
        _head = 0;
    }

    std::vector<T> _buffer; // size a power of two
    std::size_t _head = 0;
    std::size_t _count = 0;
};

} // namespace Brindle::Pools
