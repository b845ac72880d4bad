// The small helpers: a wrap-around index, a seeded shuffle and a deck that deals every item once
// before any repeats.
#include "docs/library/examples/Expect.h"
#include "engine/core/Random.h"
#include "lib/utilities/ArrayRandomizer.h"
#include "lib/utilities/CollectionExtensions.h"
#include "lib/utilities/MathUtility.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <vector>

using Brindle::Extensions::Shuffle;
using Brindle::Miscellaneous::ArrayRandomizer;
using Brindle::Utilities::MathUtility;

// guide:begin
int main() {
    // A wheel of five letters: stepping back from the first lands on the last.
    const int previous = MathUtility::Mod(0 - 1, 5); // 4, where % gives -1

    // Shuffles draw from Engine::Random, so a seed replays the same order.
    Engine::Random::InitState(7);
    std::vector<int> order = {1, 2, 3, 4, 5};
    Shuffle(order);

    // Deals the array's items in a random order, each once, then starts a new round.
    std::array<char, 4> letters = {'w', 'o', 'r', 'd'};
    ArrayRandomizer<char> deck(letters);
    std::set<char> dealt;
    for (int i = 0; i < 4; ++i)
        dealt.insert(deck.GetRandomItem());
    // guide:end
    std::printf("previous %d; order %d %d %d %d %d; dealt %zu distinct letters\n", previous, order[0],
                order[1], order[2], order[3], order[4], dealt.size());
    Expect(previous == 4, "Mod to wrap a negative index into the wheel");
    Expect(std::is_permutation(order.begin(), order.end(), std::vector<int>{1, 2, 3, 4, 5}.begin()),
           "the shuffle to keep every item");
    Expect(dealt.size() == 4, "a round to deal each letter once");
    std::vector<int> again = {1, 2, 3, 4, 5};
    Engine::Random::InitState(7);
    Shuffle(again);
    Expect(again == order, "the same seed to give the same shuffle");
}
