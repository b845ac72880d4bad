#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentStorage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SlabAllocator.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

using namespace Engine;

namespace {

std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(SlabAllocator, SlotsFollowEachOtherAndFreedOnesAreReusedFirst) {
    SlabAllocator slab(40);
    EXPECT_EQ(slab.slotBytes(), 48u);
    std::vector<void*> slots;
    // Past the first block, so that a second one is opened.
    for (int i = 0; i < 200; ++i)
        slots.push_back(slab.Allocate());
    EXPECT_GT(slab.blockCount(), 1u);
    EXPECT_EQ(slab.liveCount(), 200u);
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(Address(slots[i]) % SlabAllocator::kAlignment, 0u) << i;
    EXPECT_EQ(Address(slots[1]) - Address(slots[0]), 48u);
    EXPECT_EQ(Address(slots[2]) - Address(slots[1]), 48u);

    slab.Free(slots[5]);
    slab.Free(slots[9]);
    EXPECT_EQ(slab.liveCount(), 198u);
    EXPECT_EQ(slab.Allocate(), slots[9]);
    EXPECT_EQ(slab.Allocate(), slots[5]);
    const std::size_t blocks = slab.blockCount();
    slab.Allocate();
    EXPECT_EQ(slab.blockCount(), blocks);
}

// Freed in any order, the slots of a batch made after everything went are in sequence again.
TEST(SlabAllocator, OnceAllIsFreeTheBlocksAreCarvedInOrderAgain) {
    SlabAllocator slab(64);
    std::vector<void*> first;
    for (int i = 0; i < 300; ++i)
        first.push_back(slab.Allocate());
    const std::size_t blocks = slab.blockCount();
    for (std::size_t i = 0; i < first.size(); i += 2)
        slab.Free(first[i]);
    for (std::size_t i = 1; i < first.size(); i += 2)
        slab.Free(first[i]);
    EXPECT_EQ(slab.liveCount(), 0u);
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(slab.Allocate(), first[i]) << i;
    EXPECT_EQ(slab.blockCount(), blocks);
    slab.Allocate();
    EXPECT_GE(slab.blockCount(), blocks);
}

class Plain : public Behaviour {
public:
    static void Reflect(Fields<Plain>& f) { f.Name("StoragePlain"); }
    float value = 0.0f;
};

class alignas(64) Wide : public Behaviour {
public:
    static void Reflect(Fields<Wide>& f) { f.Name("StorageWide"); }
    float value = 0.0f;
};

// The frame walks components in wake order: made one after another they must sit side by side,
// not between their objects and transforms.
TEST(ComponentStorage, ComponentsMadeInTurnAreNeighboursInMemory) {
    if (!ComponentStorage::pooled()) GTEST_SKIP() << "the address sanitizer's build keeps the global heap";
    Harness h;
    std::vector<Plain*> made;
    for (int i = 0; i < 64; ++i)
        made.push_back(GameObject::Create("plain")->AddComponent<Plain>());
    const std::uintptr_t stride = (sizeof(Plain) + 15) / 16 * 16;
    int neighbours = 0;
    for (std::size_t i = 1; i < made.size(); ++i)
        neighbours += Address(made[i]) == Address(made[i - 1]) + stride;
    // A block boundary may fall between two of them.
    EXPECT_GE(neighbours, 61);
    h.Step();
    // Destroyed and made again, the slots are reused.
    const std::set<Plain*> before(made.begin(), made.end());
    Object::DestroyImmediate(&made.back()->gameObject());
    EXPECT_TRUE(before.count(GameObject::Create("again")->AddComponent<Plain>()));
}

TEST(ComponentStorage, OverAlignedComponentsKeepTheirAlignment) {
    Harness h;
    for (int i = 0; i < 8; ++i) {
        Wide* wide = GameObject::Create("wide")->AddComponent<Wide>();
        EXPECT_EQ(Address(wide) % 64, 0u);
        wide->value = 1.0f;
    }
    h.Step();
}

} // namespace
