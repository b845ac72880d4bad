/*
 * Checks that constructing a Harness runs the registered reset functions and that destroying it
 * runs them again.
 */
#include "engine/core/ClassState.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

int g_value = 0;
int g_resets = 0;
void ResetValue() {
    g_value = 0;
    ++g_resets;
}

TEST(ClassState, TheHarnessPutsRegisteredValuesBackBeforeAndAfterATest) {
    Engine::ClassState::RegisterReset(&ResetValue);
    Engine::ClassState::RegisterReset(&ResetValue); // kept once
    g_value = 5;                                    // left by an earlier test
    g_resets = 0;
    {
        Engine::Harness h;
        EXPECT_EQ(g_value, 0);
        // One call although the function was registered twice.
        EXPECT_EQ(g_resets, 1);
        g_value = 7;
    }
    EXPECT_EQ(g_value, 0);
    // The second call comes from the Harness destructor at the end of the block.
    EXPECT_EQ(g_resets, 2);
}

} // namespace
