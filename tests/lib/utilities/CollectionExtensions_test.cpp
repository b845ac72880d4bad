/*
 * Exercises a range shuffle and a random pick by repetition: many runs gather the distinct
 * results, which are then compared with the possible ones. Each shuffle starts from the ordered
 * numbers 0 to count - 1, so an item's value is also its home position and a stray move shows at
 * once. The captured log is part of the contract, as a bad range or an empty collection is
 * reported there and not thrown.
 */
#include "lib/utilities/CollectionExtensions.h"

#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

using namespace Brindle::Extensions;
using Engine::LogLevel;

namespace {

std::vector<int> Iota(int count) {
    std::vector<int> items(static_cast<std::size_t>(count));
    std::iota(items.begin(), items.end(), 0);
    return items;
}

const std::string kMinMessage = "'minIndex' (inclusive) parameter is out of range: ";
const std::string kMaxMessage = "'maxIndex' (exclusive) parameter is out of range: ";

TEST(ShuffleTest, BoundsAreOrderedCheckedAndOnlyTheRangeMoves) {
    struct Case {
        int count, minIndex, maxIndex;
        std::string error; // empty: no log line
        int low, high;     // the range expected to be shuffled; low == high: nothing moves
    };
    // Order of the checks, as these rows fix it: equal bounds or fewer than two items return
    // silently, even when out of range; then reversed bounds are swapped; then the minimum is
    // tested before the maximum. So (3, -1) becomes (-1, 3) and reports -1 as the minimum, and (6,
    // 8) on six items reports only 6, although 8 is too large as well.
    const Case cases[] = {
        {6, 3, 3, "", 0, 0},
        {6, 9, 9, "", 0, 0},
        {0, -4, 10, "", 0, 0},
        {1, -4, 10, "", 0, 0},
        {6, 5, 2, "", 2, 5},
        {6, 6, 2, "", 2, 6},
        {6, 0, 6, "", 0, 6},
        {6, 0, 7, kMaxMessage + "7", 0, 0},
        {6, -1, 3, kMinMessage + "-1", 0, 0},
        {6, 3, -1, kMinMessage + "-1", 0, 0},
        {6, 6, 8, kMinMessage + "6", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.count << " items, Shuffle(" << c.minIndex << ", " << c.maxIndex << ")");
        Engine::Harness h;
        const std::vector<int> ordered = Iota(c.count);
        const std::vector<int> rangeItems(ordered.begin() + c.low, ordered.begin() + c.high);
        const int runs = 400;
        std::set<std::vector<int>> seen;
        for (int run = 0; run < runs; ++run) {
            std::vector<int> items = ordered;
            Shuffle(items, c.minIndex, c.maxIndex);
            for (int i = 0; i < c.count; ++i) {
                if (i < c.low || i >= c.high) {
                    ASSERT_EQ(items[static_cast<std::size_t>(i)], i) << "position " << i;
                }
            }
            std::vector<int> range(items.begin() + c.low, items.begin() + c.high);
            seen.insert(range);
            std::sort(range.begin(), range.end());
            ASSERT_EQ(range, rangeItems);
        }
        // Every order of a range of up to four items turns up; longer ranges take many orders.
        std::size_t orders = 1;
        for (int n = 2; n <= c.high - c.low; ++n)
            orders *= static_cast<std::size_t>(n);
        if (orders <= 24) {
            EXPECT_EQ(seen.size(), orders);
        } else {
            // Six items have 720 orders, and 400 fair draws hit about 307 different ones, so 250
            // leaves room for chance.
            EXPECT_GT(seen.size(), 250u);
        }
        if (c.error.empty()) {
            EXPECT_EQ(h.log().Entries().size(), 0u) << h.log().Dump();
        } else {
            EXPECT_EQ(h.log().Count(LogLevel::Error, c.error), runs) << h.log().Dump();
            EXPECT_EQ(h.log().Entries().size(), static_cast<std::size_t>(runs)) << h.log().Dump();
        }
    }
}

TEST(ShuffleTest, EveryOrderIsEquallyLikely) {
    Engine::Harness h;
    std::map<std::vector<int>, int> counts;
    // Each order is expected 2,000 times with a standard deviation near 41, so the margin of 160
    // is almost four deviations.
    const int runs = 12000;
    for (int run = 0; run < runs; ++run) {
        std::vector<int> items = Iota(3);
        Shuffle(items);
        ++counts[items];
    }
    // A missing order has no map entry, and the loop below would pass over it.
    ASSERT_EQ(counts.size(), 6u);
    // A biased shuffle (j drawn from the whole range) is 11% off for three items; allow 8%.
    for (const auto& [order, count] : counts)
        EXPECT_NEAR(count, runs / 6, runs / 6 * 0.08) << order[0] << order[1] << order[2];
}

TEST(GetRandomItemTest, DrawsEveryItemAndWarnsOnEmptyCollections) {
    Engine::Harness h;
    const std::list<std::string> words{"ant", "bee", "cat", "dog"};
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i)
        drawn.insert(GetRandomItem(words));
    EXPECT_EQ(drawn, std::set<std::string>(words.begin(), words.end()));
    EXPECT_EQ(h.log().Entries().size(), 0u);

    const std::string warning = "Requesting random item from an empty collection, returning default(T).";
    // The fallback is the item type's default value, such as 0 for int and null for a pointer.
    EXPECT_EQ(GetRandomItem(std::vector<int>{}), 0);
    EXPECT_EQ(GetRandomItem(std::vector<int*>{}), nullptr);
    EXPECT_EQ(GetRandomItem(std::set<std::string>{}), "");
    EXPECT_EQ(h.log().Count(LogLevel::Warning, warning), 3);
}

} // namespace
