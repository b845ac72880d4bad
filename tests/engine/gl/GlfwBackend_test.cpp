/*
 * Checks how the GLFW backend translates keys and cursor positions, then how it opens with and
 * without a display. The translations are static and need no window. The other two tests depend on
 * the process environment: one hides the display variables while it calls Open and puts them back,
 * and the last skips itself unless DISPLAY is set. Errors are read from the log of a Harness
 * created before the window.
 */
#include "engine/input/Screen.h"
#include "engine/platform/glfw/GlfwBackend.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <string>

using namespace Engine;

namespace {

TEST(GlfwBackendTest, KeysMapToTheEngineNumbering) {
    struct Case {
        int glfw;
        KeyCode key;
    };
    // Keys without an engine counterpart give None. GLFW_KEY_UNKNOWN is -1, so the mapping has to
    // cope with a negative code.
    for (const Case& c :
         {Case{GLFW_KEY_A, KeyCode::A}, Case{GLFW_KEY_Z, KeyCode::Z}, Case{GLFW_KEY_0, KeyCode::Alpha0},
          Case{GLFW_KEY_9, KeyCode::Alpha9}, Case{GLFW_KEY_SPACE, KeyCode::Space},
          Case{GLFW_KEY_TAB, KeyCode::Tab}, Case{GLFW_KEY_ESCAPE, KeyCode::Escape},
          Case{GLFW_KEY_ENTER, KeyCode::Return}, Case{GLFW_KEY_BACKSPACE, KeyCode::Backspace},
          Case{GLFW_KEY_UP, KeyCode::UpArrow}, Case{GLFW_KEY_DOWN, KeyCode::DownArrow},
          Case{GLFW_KEY_LEFT, KeyCode::LeftArrow}, Case{GLFW_KEY_RIGHT, KeyCode::RightArrow},
          Case{GLFW_KEY_F1, KeyCode::None}, Case{GLFW_KEY_UNKNOWN, KeyCode::None}})
        EXPECT_EQ(GlfwBackend::KeyFromGlfw(c.glfw), c.key) << c.glfw;
}

TEST(GlfwBackendTest, CursorBecomesFramebufferPixelsFromTheBottomLeft) {
    // A 540 x 960 window: at one pixel per unit, and on a display of two pixels per unit.
    EXPECT_EQ(GlfwBackend::CursorToScreen(0, 0, 540, 960, 540, 960), Vector2(0, 960));
    // The y axis is flipped before scaling: 960 - 900 = 60, which doubles to 120 on the denser
    // display below.
    EXPECT_EQ(GlfwBackend::CursorToScreen(100, 900, 540, 960, 540, 960), Vector2(100, 60));
    EXPECT_EQ(GlfwBackend::CursorToScreen(100, 900, 540, 960, 1080, 1920), Vector2(200, 120));
    EXPECT_EQ(GlfwBackend::CursorToScreen(540, 960, 540, 960, 1080, 1920), Vector2(1080, 0));
}

TEST(GlfwBackendTest, WithoutADisplayOpenSaysWhy) {
    Harness h;
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, which may invalidate the pointer that getenv returned.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    GlfwBackend window;
    const bool opened = window.Open();
    // Restored ahead of the checks, so that later tests in this process find the display again
    // whatever the outcome.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    EXPECT_FALSE(opened);
    // A loop that runs until ShouldClose therefore ends at once after a failed Open.
    EXPECT_TRUE(window.ShouldClose());
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("Window: no display")) << h.log().Dump();
}

// Only where a display exists (a desktop, or xvfb-run): a hidden window reports its
// framebuffer as the screen and draws a frame.
TEST(GlfwBackendTest, HiddenWindowSizesTheScreenToItsFramebuffer) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run to include this test)";
    Harness h;
    GlfwBackend::Settings settings;
    settings.width = 300;
    settings.height = 400;
    settings.visible = false;
    settings.fitToMonitor = false;
    GlfwBackend window(settings);
    // ASSERT, since everything after this needs an open window.
    ASSERT_TRUE(window.Open()) << h.log().Dump();
    EXPECT_EQ(Screen::width(), window.framebufferWidth());
    EXPECT_EQ(Screen::height(), window.framebufferHeight());
    // At least 300 and not exactly 300: a dense display can give the framebuffer more pixels than
    // the window has units.
    EXPECT_GE(window.framebufferWidth(), 300);
    window.PollEvents();
    window.Render();
    window.EndFrame();
    EXPECT_FALSE(window.ShouldClose());
    EXPECT_GT(window.NextFrameSeconds(), 0.0f);
}

} // namespace
