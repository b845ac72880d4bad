// The remembered casts must answer as dynamic_cast does for every object, whatever was asked
// before: the first answer for a type is kept, so a wrong offset or a stale "no" would show on
// the second object of that type.
#include "engine/scene/ComponentCast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Base {
    virtual ~Base() = default;
    int base = 1;
};
struct Side {
    virtual ~Side() = default;
    int side = 2;
};
struct Plain : Base {};
// Side's part does not start where Base's does, so the cast must move the pointer.
struct Mixed : Base, Side {
    int mixed = 3;
};
struct MoreMixed : Mixed {};

template <int N>
struct Many : Base {};

TEST(ComponentCast, AnswersAsDynamicCastForEachObjectWhateverWasAskedBefore) {
    Plain plain1, plain2;
    Mixed mixed1, mixed2;
    MoreMixed more;
    std::vector<Base*> objects = {&plain1, &mixed1, &more, &plain2, &mixed2, &more, &mixed1};
    for (int round = 0; round < 3; ++round) {
        for (Base* object : objects) {
            SCOPED_TRACE(std::string(typeid(*object).name()) + ", round " + std::to_string(round));
            EXPECT_EQ(Engine::ComponentCast<Side>(object), dynamic_cast<Side*>(object));
            EXPECT_EQ(Engine::ComponentCast<Mixed>(object), dynamic_cast<Mixed*>(object));
            const Base* constant = object;
            EXPECT_EQ(Engine::ComponentCast<const Side>(constant), dynamic_cast<const Side*>(constant));
        }
    }
    EXPECT_EQ(Engine::ComponentCast<Side>(static_cast<Base*>(nullptr)), nullptr);
    EXPECT_EQ(Engine::ComponentCast<Side>(&mixed2)->side, 2);
}

TEST(ComponentCast, TypesSharingACacheSlotDoNotTakeEachOthersAnswer) {
    // More types than the cache has slots: some must share one, each time evicting the other.
    Many<0> m0;
    Many<1> m1;
    Many<2> m2;
    Many<3> m3;
    Many<4> m4;
    Many<5> m5;
    Many<6> m6;
    Many<7> m7;
    Many<8> m8;
    Many<9> m9;
    Many<10> m10;
    Many<11> m11;
    Many<12> m12;
    Many<13> m13;
    Many<14> m14;
    Many<15> m15;
    Many<16> m16;
    Mixed mixed;
    Base* objects[] = {&m0, &m1,  &m2,  &m3,  &m4,  &m5,  &m6,  &m7,  &m8,
                       &m9, &m10, &m11, &m12, &m13, &m14, &m15, &m16, &mixed};
    for (int round = 0; round < 2; ++round) {
        for (Base* object : objects) {
            EXPECT_EQ(Engine::ComponentCast<Side>(object), dynamic_cast<Side*>(object));
            EXPECT_EQ(Engine::ComponentCast<Many<3>>(object), dynamic_cast<Many<3>*>(object));
        }
    }
}

} // namespace
