/*
 * Runs RingQueue side by side with std::deque through the same pushes and pops, and compares the
 * front before each pop and the size after each burst.
 */
#include "lib/pools/RingQueue.h"

#include <gtest/gtest.h>

#include <deque>

using Brindle::Pools::RingQueue;

namespace {

// Pushes and pops in bursts so the ring wraps while it grows; order must match std::deque's.
TEST(RingQueueTest, KeepsFirstInFirstOutAcrossWrapAroundAndGrowth) {
    RingQueue<int> ring;
    std::deque<int> reference;
    int next = 0;
    // A burst pushes 3 to 9 values and pops 1 to 5, so the queue grows overall: 235 in, 120 out,
    // and 115 left for the final drain.
    for (int burst = 0; burst < 40; ++burst) {
        for (int i = 0; i < burst % 7 + 3; ++i) {
            ring.push_back(next);
            reference.push_back(next++);
        }
        for (int i = 0; i < burst % 5 + 1 && !reference.empty(); ++i) {
            ASSERT_EQ(ring.front(), reference.front());
            ring.pop_front();
            reference.pop_front();
        }
        ASSERT_EQ(ring.size(), reference.size());
    }
    while (!reference.empty()) {
        ASSERT_EQ(ring.front(), reference.front());
        ring.pop_front();
        reference.pop_front();
    }
    EXPECT_TRUE(ring.empty());
}

} // namespace
