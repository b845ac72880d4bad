/*
 * Draws random items from small vectors and checks the draft rule: a draft yields each item once,
 * and the draws reorder the caller's own vector. A finished draft rolls over by itself, while
 * NewDraft cuts one short. The vector has to outlive the randomizer that works on it.
 */
#include "lib/utilities/ArrayRandomizer.h"

#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

using Brindle::Miscellaneous::ArrayRandomizer;

namespace {

TEST(ArrayRandomizerTest, EachDraftDrawsEveryItemOnceAndLeavesTheArrayInDrawOrder) {
    Engine::Harness h;
    std::set<std::vector<char>> firstDrafts;
    // With six orders equally likely, 60 runs miss one of them about once in 9,000 times (6 *
    // (5/6)^60).
    for (int run = 0; run < 60; ++run) {
        std::vector<char> letters{'a', 'b', 'c'};
        ArrayRandomizer randomizer(letters);
        // No NewDraft call between drafts: the fourth and seventh draws start new ones.
        for (int draft = 0; draft < 3; ++draft) {
            std::vector<char> drawn;
            for (int i = 0; i < 3; ++i)
                drawn.push_back(randomizer.GetRandomItem());
            // Drawn in place: the caller's array now lists the draft in draw order.
            EXPECT_EQ(drawn, letters);
            // Sorting loses the draw order, so the comparison with letters has to come first.
            std::sort(drawn.begin(), drawn.end());
            ASSERT_EQ(drawn, (std::vector<char>{'a', 'b', 'c'})) << "draft " << draft;
            if (draft == 0) firstDrafts.insert(letters);
        }
    }
    EXPECT_EQ(firstDrafts.size(), 6u);

    std::vector<char> one{'z'};
    ArrayRandomizer single(one);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(single.GetRandomItem(), 'z');
}

TEST(ArrayRandomizerTest, NewDraftMakesDrawnItemsEligibleAgain) {
    Engine::Harness h;
    std::vector<int> items{1, 2, 3, 4};
    ArrayRandomizer randomizer(items);
    randomizer.GetRandomItem();
    randomizer.GetRandomItem();
    randomizer.NewDraft();
    // Without the new draft the next two draws would finish the old one and the four would repeat.
    std::vector<int> next;
    for (int i = 0; i < 4; ++i)
        next.push_back(randomizer.GetRandomItem());
    std::sort(next.begin(), next.end());
    EXPECT_EQ(next, (std::vector<int>{1, 2, 3, 4}));
}

TEST(ArrayRandomizerTest, EmptyArrayIsAnIndexError) {
    Engine::Harness h;
    std::vector<int> none;
    // Construction accepts an empty vector; the draw is what throws.
    ArrayRandomizer randomizer(none);
    EXPECT_THROW(randomizer.GetRandomItem(), std::out_of_range);
}

} // namespace
