/*
 * Runs the axis helpers over a table with one row for each of the six axes, then over numbers
 * outside 0 to 5, which must raise std::runtime_error.
 */
#include "lib/utilities/AxisExtensions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Brindle::Enums;
using Engine::Vector3;

namespace {

TEST(AxisExtensionsTest, EachAxisHasItsUnitVectorAndSceneName) {
    struct Case {
        Axis axis;
        int value;
        const char* name;
        Vector3 unit;
        Vector3 scaled; // Scale((2, 3, 4), axis)
    };
    const Case cases[] = {
        {Axis::Forward, 0, "Forward", {0, 0, 1}, {0, 0, 4}},
        {Axis::Backward, 1, "Backward", {0, 0, -1}, {0, 0, -4}},
        {Axis::Right, 2, "Right", {1, 0, 0}, {2, 0, 0}},
        {Axis::Left, 3, "Left", {-1, 0, 0}, {-2, 0, 0}},
        {Axis::Up, 4, "Up", {0, 1, 0}, {0, 3, 0}},
        {Axis::Down, 5, "Down", {0, -1, 0}, {0, -3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.axis), c.value);
        EXPECT_EQ(ToVector3(c.axis), c.unit);
        EXPECT_EQ(Scale(c.axis, 2.5f), c.unit * 2.5f);
        // Scaling by an axis keeps one component with the axis's sign: (2, 3, 4) along Backward
        // gives (0, 0, -4).
        EXPECT_EQ(Scale(Vector3(2, 3, 4), c.axis), c.scaled);
        EXPECT_EQ(ReflectEnum(Axis{}).NameOf(c.axis), c.name);
        // An empty result has to end the test here, because the next line dereferences it.
        ASSERT_TRUE(ReflectEnum(Axis{}).Find(c.name).has_value());
        EXPECT_EQ(*ReflectEnum(Axis{}).Find(c.name), c.axis);
    }
}

TEST(AxisExtensionsTest, ValueOutsideTheSixIsAGeneralError) {
    // -1 and 6 lie just below and just above the valid range, so both ends are checked.
    for (const int bad : {-1, 6}) {
        try {
            ToVector3(static_cast<Axis>(bad));
            ADD_FAILURE() << bad << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid axis");
        }
    }
    EXPECT_THROW(Scale(static_cast<Axis>(7), 1.0f), std::runtime_error);
}

} // namespace
