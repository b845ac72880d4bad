#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentStorage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SlabAllocator.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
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

// A component whose Update stamps its whole payload with its own number and checks the stamp
// first: two components sharing bytes of a slot, or one made in a slot still in use, show up as a
// stamp that is not its own.
template <std::size_t Bytes>
class Stamped : public Behaviour {
public:
    static void Reflect(Fields<Stamped>& f) {
        static const std::string name = "StorageStamped" + std::to_string(Bytes);
        f.Name(name.c_str());
    }
    void Stamp(std::uint8_t number) {
        _number = number;
        _payload.fill(number);
    }
    bool Intact() const {
        return std::all_of(_payload.begin(), _payload.end(), [this](std::uint8_t b) { return b == _number; });
    }
    int updates = 0;
    std::vector<std::pair<int, int>>* destroyLog = nullptr;
    // Whether every Update found the stamp as it left it.
    bool alwaysIntact = true;
    std::vector<Object*> toDestroy;

protected:
    void Update() override {
        ++updates;
        alwaysIntact = alwaysIntact && Intact();
        Stamp(_number);
        for (Object* target : toDestroy)
            Object::Destroy(target);
        toDestroy.clear();
    }
    void OnDestroy() override {
        if (destroyLog) destroyLog->emplace_back(_number, updates);
    }

private:
    std::uint8_t _number = 0;
    std::array<std::uint8_t, Bytes> _payload{};
};

struct Made {
    Component* component;
    std::size_t bytes;
    std::size_t kind;
};

template <std::size_t Bytes>
Made MakeStamped(std::size_t kind, std::uint8_t number) {
    auto* c = GameObject::Create("stamped")->AddComponent<Stamped<Bytes>>();
    c->Stamp(number);
    return {c, sizeof(Stamped<Bytes>), kind};
}

// Types of four slot sizes made in turn, as a scene file mixes them: each type's components stay
// side by side in its own slots, and no two share a byte through a few frames.
TEST(ComponentStorage, ManyTypesMadeInTurnEachKeepTheirOwnRunOfSlots) {
    Harness h;
    std::vector<Made> made;
    for (int i = 0; i < 120; ++i) {
        const auto number = static_cast<std::uint8_t>(i);
        made.push_back(MakeStamped<4>(0, number));
        made.push_back(MakeStamped<40>(1, number));
        made.push_back(MakeStamped<200>(2, number));
        made.push_back(MakeStamped<700>(3, number));
    }
    h.Step(3);

    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
    for (const Made& m : made)
        spans.emplace_back(Address(m.component), Address(m.component) + m.bytes);
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        ASSERT_LE(spans[i - 1].second, spans[i].first) << "components overlap";

    auto intact = [](const Made& m) {
        switch (m.kind) {
        case 0:
            return static_cast<Stamped<4>*>(m.component)->alwaysIntact;
        case 1:
            return static_cast<Stamped<40>*>(m.component)->alwaysIntact;
        case 2:
            return static_cast<Stamped<200>*>(m.component)->alwaysIntact;
        default:
            return static_cast<Stamped<700>*>(m.component)->alwaysIntact;
        }
    };
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_TRUE(intact(made[i])) << i;

    if (!ComponentStorage::pooled()) return;
    for (std::size_t kind = 0; kind < 4; ++kind) {
        std::vector<std::uintptr_t> addresses;
        std::size_t bytes = 0;
        for (const Made& m : made) {
            if (m.kind != kind) continue;
            addresses.push_back(Address(m.component));
            bytes = m.bytes;
        }
        const std::uintptr_t stride = (bytes + 15) / 16 * 16;
        int neighbours = 0;
        for (std::size_t i = 1; i < addresses.size(); ++i)
            neighbours += addresses[i] == addresses[i - 1] + stride;
        // Block boundaries fall between a few; the large type opens a block every few components.
        EXPECT_GE(neighbours, kind == 3 ? 100 : 114) << "kind " << kind;
    }
}

// Components destroyed from Update calls (one before the caller in the frame's order, one after
// it, the caller itself, a whole object) get OnDestroy once, after that frame's Update; the ones
// made next take their slots without disturbing the survivors.
TEST(ComponentStorage, DestroyedDuringUpdateTheirSlotsGoToTheNextOnes) {
    // Before the harness: the survivors' OnDestroy at its teardown write here too.
    std::vector<std::pair<int, int>> destroyed; // number, updates by then
    Harness h;
    using S = Stamped<24>;
    std::vector<S*> all;
    for (int i = 0; i < 8; ++i) {
        all.push_back(GameObject::Create("s")->AddComponent<S>());
        all.back()->Stamp(static_cast<std::uint8_t>(i));
        all.back()->destroyLog = &destroyed;
    }
    h.Step();
    all[3]->toDestroy = {all[1], all[6], all[3], &all[5]->gameObject()};
    const std::set<int> goneNumbers{1, 3, 5, 6};
    const std::set<const void*> goneSlots{all[1], all[3], all[5], all[6]};
    std::vector<S*> survivors;
    for (int i = 0; i < 8; ++i)
        if (!goneNumbers.count(i)) survivors.push_back(all[static_cast<std::size_t>(i)]);
    h.Step();
    std::sort(destroyed.begin(), destroyed.end());
    // Destroys wait for the end of the frame: each still had this frame's Update, its second.
    EXPECT_EQ(destroyed, (std::vector<std::pair<int, int>>{{1, 2}, {3, 2}, {5, 2}, {6, 2}}));
    EXPECT_EQ(Lifecycle::UpdateListSize(), survivors.size());

    std::vector<S*> fresh;
    for (int i = 0; i < 4; ++i) {
        fresh.push_back(GameObject::Create("fresh")->AddComponent<S>());
        fresh.back()->Stamp(static_cast<std::uint8_t>(100 + i));
    }
    if (ComponentStorage::pooled()) {
        for (S* s : fresh)
            EXPECT_TRUE(goneSlots.count(s)) << "a destroyed slot was not reused";
    }
    h.Step(2);
    for (S* s : fresh) {
        EXPECT_EQ(s->updates, 2) << "made fresh, not left over";
        EXPECT_TRUE(s->alwaysIntact);
    }
    for (S* s : survivors) {
        EXPECT_EQ(s->updates, 4);
        EXPECT_TRUE(s->alwaysIntact);
    }
    EXPECT_EQ(destroyed.size(), 4u) << "OnDestroy once each";
}

} // namespace
