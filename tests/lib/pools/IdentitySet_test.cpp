#include "lib/pools/IdentitySet.h"

#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_set>
#include <vector>

using namespace Brindle::Pools;

namespace {

// Random adds and removes against std::unordered_set: probing, backward-shift deletion, the
// swap-remove of the item array and rehashing all have to agree with it after every step.
TEST(IdentitySetTest, AgreesWithAStandardSetUnderRandomAddsAndRemoves) {
    std::vector<int> storage(300);
    IdentitySet<int> set;
    std::unordered_set<int*> reference;
    std::mt19937 rng(7);
    for (int step = 0; step < 20000; ++step) {
        // Bias towards adding early and removing late so the set grows, then drains.
        int* item = &storage[rng() % storage.size()];
        const bool add = (rng() % 100) < (step < 10000 ? 65u : 35u);
        if (add) {
            ASSERT_EQ(set.Add(item), reference.insert(item).second) << "step " << step;
        } else {
            ASSERT_EQ(set.Remove(item), reference.erase(item) == 1) << "step " << step;
        }
        ASSERT_EQ(set.size(), reference.size()) << "step " << step;
        if (step % 97 == 0) {
            for (int& s : storage)
                ASSERT_EQ(set.Contains(&s), reference.count(&s) == 1) << "step " << step;
            std::vector<int*> listed(set.begin(), set.end());
            std::vector<int*> expected(reference.begin(), reference.end());
            std::sort(listed.begin(), listed.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(listed, expected) << "step " << step;
        }
    }
}

TEST(IdentitySetTest, EngineObjectsThatWereDestroyedNoLongerCount) {
    Engine::Harness h;
    auto* kept = Engine::GameObject::Create("kept");
    auto* gone = Engine::GameObject::Create("gone");
    IdentitySet<Engine::GameObject> set;
    set.Add(kept);
    set.Add(gone);
    Engine::Object::DestroyImmediate(gone);

    EXPECT_TRUE(set.Contains(kept));
    EXPECT_FALSE(set.Contains(gone)); // the address may hold a new object by now
    EXPECT_EQ(set.size(), 2u);
    set.RemoveDestroyed();
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(*set.begin(), kept);
}

} // namespace
