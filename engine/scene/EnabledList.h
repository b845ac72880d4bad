#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace Engine {

// The enabled components of one kind, in the order they were enabled, for the systems that walk
// only what can act (the renderer over its drawables, the canvases). A kind whose copies are
// pooled tells the list of each wake and destroy: the list then has room for every awake one,
// so switching one on in a frame (a pooled copy lent) never grows it.
template <typename T>
class EnabledList {
public:
    void Woken() {
        if (_items.capacity() < ++_awake) _items.reserve(std::max(_awake, 2 * _items.capacity()));
    }
    void Destroyed() { --_awake; }

    void Add(T* item) { _items.push_back(item); }
    // From the back: the one switched off is most often the one just switched on (a pooled stair
    // lent and its step hidden until it pops in), and a list may hold every lit stair.
    void Remove(T* item) {
        const auto at = std::find(_items.rbegin(), _items.rend(), item);
        if (at != _items.rend()) _items.erase(std::next(at).base());
    }

    const std::vector<T*>& items() const { return _items; }
    std::size_t capacity() const { return _items.capacity(); }

private:
    std::vector<T*> _items;
    std::size_t _awake = 0;
};

} // namespace Engine
