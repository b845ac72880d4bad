// The remembered casts must answer as dynamic_cast does for every object, whatever was asked
// before: the first answer for a type is kept, so a wrong offset or a stale "no" would show on
// the second object of that type.
#include "engine/scene/ComponentCast.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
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

// One object of each of Many<0> .. Many<Count - 1>, and one whose cast moves the pointer.
template <std::size_t... I>
void CastEachInTurn(std::index_sequence<I...>) {
    std::tuple<Many<I>...> many;
    Mixed mixed;
    std::vector<Base*> objects = {&std::get<I>(many)...};
    objects.push_back(&mixed);
    for (int round = 0; round < 3; ++round) {
        for (Base* object : objects) {
            SCOPED_TRACE(std::string(typeid(*object).name()) + ", round " + std::to_string(round));
            EXPECT_EQ(Engine::ComponentCast<Side>(object), dynamic_cast<Side*>(object));
            EXPECT_EQ(Engine::ComponentCast<Many<3>>(object), dynamic_cast<Many<3>*>(object));
        }
    }
}

TEST(ComponentCast, TypesSharingACacheSetDoNotTakeEachOthersAnswer) {
    // More types than the cache has entries (16 sets of two): some set must hold three or more,
    // each evicting another in turn.
    CastEachInTurn(std::make_index_sequence<40>{});
}

} // namespace
