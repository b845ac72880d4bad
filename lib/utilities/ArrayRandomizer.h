#pragma once

#include "engine/core/Random.h"

#include <cstdint>
#include <ranges>
#include <span>
#include <stdexcept>
#include <utility>

namespace Brindle::Miscellaneous {

/// Draws the items of an array in random order without repeating one until all were drawn (a
/// "draft"), then starts over. It permutes the caller's array in place instead of copying it:
/// after k draws of a draft, positions 0..k-1 hold the drawn items in draw order and the rest
/// hold the items still to come.
///
/// The array is borrowed: it must outlive the randomizer and keep its length (a std::vector given
/// here must not be resized while the randomizer is in use). Not for sharing between threads.
template <typename T>
class ArrayRandomizer {
public:
    /// Draws from `array`, which it permutes in place and must outlive it.
    explicit ArrayRandomizer(std::span<T> array) : _array(array) {}

    /// Makes every item drawable again; the array keeps its current order.
    void NewDraft() { _sequentialIndex = 0; }

    /// The next item of the draft; a draft that is complete starts over first. Throws
    /// std::out_of_range on an empty array.
    T GetRandomItem() {
        if (_array.empty()) throw std::out_of_range("Cannot draw a random item from an empty array.");
        const auto length = static_cast<std::int32_t>(_array.size());
        if (_sequentialIndex >= length) NewDraft();
        const std::int32_t j = Engine::Random::Range(_sequentialIndex, length);
        std::swap(_array[static_cast<std::size_t>(_sequentialIndex)], _array[static_cast<std::size_t>(j)]);
        return _array[static_cast<std::size_t>(_sequentialIndex++)];
    }

private:
    std::span<T> _array;
    std::int32_t _sequentialIndex = 0;
};

/// ArrayRandomizer randomizer(letters) for a std::vector, std::array or C array of letters.
template <std::ranges::contiguous_range R>
ArrayRandomizer(R&) -> ArrayRandomizer<std::ranges::range_value_t<R>>;

} // namespace Brindle::Miscellaneous
