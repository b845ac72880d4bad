#pragma once

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <iterator>
#include <ranges>
#include <string>

namespace Brindle::Extensions {

// Random picks and shuffles over the library's collections. Every draw comes from Engine::Random,
// so a seeded race shuffles the same way each time.

/// One item chosen uniformly, or a default-constructed item (nullptr for pointers) with a warning
/// when the collection is empty. Works on any sized range; random-access ones pick in O(1).
template <std::ranges::input_range C>
requires std::ranges::sized_range<C> && std::default_initializable<std::ranges::range_value_t<C>>
    std::ranges::range_value_t<C> GetRandomItem(C&& collection) {
    const auto count = static_cast<std::int64_t>(std::ranges::size(collection));
    if (count == 0) {
        Engine::Debug::LogWarning("Requesting random item from an empty collection, returning default(T).");
        return {};
    }
    const int index = Engine::Random::Range(0, static_cast<int>(count));
    auto it = std::ranges::begin(collection);
    const auto end = std::ranges::end(collection);
    // Bounded: a range whose size() overstates its length yields the default, never a read past its end.
    if (std::ranges::advance(it, index, end) != 0 || it == end) return {};
    return *it;
}

/// Forward Fisher-Yates over the half-open range [min(minIndex, maxIndex), max(minIndex, maxIndex)).
/// Equal bounds, or a list of fewer than 2 items, return at once without checking the bounds.
/// Bounds outside the list are logged at error level and leave the list untouched; nothing throws,
/// so callers that shuffle data from a scene carry on after a bad setting.
template <std::ranges::random_access_range L>
requires std::ranges::sized_range<L>
void Shuffle(L& list, int minIndex, int maxIndex) {
    const auto count = static_cast<std::int64_t>(std::ranges::size(list));
    if (minIndex == maxIndex || count < 2) return;
    const int low = minIndex < maxIndex ? minIndex : maxIndex;
    const int high = minIndex < maxIndex ? maxIndex : minIndex;
    if (low < 0 || low >= count) {
        Engine::Debug::LogError("'minIndex' (inclusive) parameter is out of range: " + std::to_string(low));
        return;
    }
    if (high < 0 || high > count) {
        Engine::Debug::LogError("'maxIndex' (exclusive) parameter is out of range: " + std::to_string(high));
        return;
    }
    const auto first = std::ranges::begin(list);
    for (int i = low; i < high; ++i) {
        const int j = Engine::Random::Range(i, high);
        std::ranges::iter_swap(first + i, first + j);
    }
}

/// The whole list, shuffled with Engine::Random.
template <std::ranges::random_access_range L>
requires std::ranges::sized_range<L>
void Shuffle(L& list) {
    Shuffle(list, 0, static_cast<int>(std::ranges::size(list)));
}

} // namespace Brindle::Extensions
