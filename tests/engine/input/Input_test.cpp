/*
 * Feeds pointer, touch and key events into a Harness and checks what Input and Screen then report.
 * Events are sent first, Step turns them into the state of one frame, and the static Input queries
 * read that state until the next Step. Presses and releases therefore show for a single frame,
 * while held buttons last. Each test, and each bad value in the loop, gets a Harness of its own.
 */
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

// A quick tap must not get lost between two frames: both edges are reported although the button is
// no longer held when the frame is read. The position is that of the latest event, the release.
TEST(Input, PressAndReleaseInOneFrameBothShow) {
    Harness h;
    h.PointerDown(Vector2(10, 20));
    h.PointerUp(Vector2(12, 22));
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(12, 22, 0));
    // A step without events clears both edges.
    h.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(Input, HeldPointerAndKeysAcrossFrames) {
    Harness h;
    h.PointerDown(Vector2(1, 1));
    h.KeyDown(KeyCode::A);
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::anyKeyDown());
    h.PointerMove(Vector2(5, 6));
    // Nothing is pressed anew in this frame, so the held state stays true while the down edges,
    // anyKeyDown among them, go false.
    h.Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_EQ(Input::mousePosition(), Vector3(5, 6, 0));
    h.KeyUp(KeyCode::A);
    h.PointerUp(Vector2(5, 6));
    h.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Letters have the codes of lower-case ASCII, 'a' being 97 and 'z' 122, so the numeric values
    // matter and not just the names.
    EXPECT_EQ(static_cast<int>(KeyCode::A), 97);
    EXPECT_EQ(static_cast<int>(KeyCode::Z), 122);
    EXPECT_EQ(static_cast<int>(KeyCode::Tab), 9);
    EXPECT_EQ(static_cast<int>(KeyCode::Space), 32);
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(99999))); // out of the table: false, no crash
}

// One bad coordinate is enough to reject a position. A press there is dropped whole, a move leaves
// the last good position, and a release still counts, since otherwise the button would stay held.
TEST(Input, NonFinitePointerPositionsAreNoPressAndNoMove) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const Vector2 bad : {Vector2(nan, 5), Vector2(5, nan), Vector2(inf, 5), Vector2(-inf, -inf)}) {
        Harness h;
        h.PointerDown(bad);
        h.TouchDown(3, bad);
        h.Step();
        EXPECT_FALSE(Input::GetMouseButtonDown(0));
        EXPECT_FALSE(Input::GetMouseButton(0));
        EXPECT_EQ(Input::touchCount(), 0);

        // Good presses first, so that the bad moves and releases below have something to disturb.
        h.PointerDown(Vector2(10, 20));
        h.TouchDown(4, Vector2(30, 40));
        h.Step();
        h.PointerMove(bad);
        h.TouchMove(4, bad);
        h.Step();
        EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0)); // the finger drives the pointer
        EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 40));
        h.PointerUp(bad); // a release there still ends the press, where it was
        h.TouchUp(4, bad);
        h.Step();
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
        EXPECT_FALSE(Input::GetMouseButton(0));
        // A finished touch stays listed for the frame in which it ends, so its last position can
        // still be read.
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 40));
        EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));
    }
}

TEST(Input, TouchPhasesAndTheFirstFingerDrivingThePointer) {
    Harness h;
    h.TouchDown(7, Vector2(100, 100));
    h.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    h.TouchDown(8, Vector2(300, 300)); // a second finger does not move the pointer
    h.TouchMove(7, Vector2(110, 100));
    h.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The movement since the previous frame: 110 - 100 = 10 across, 0 up.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 100, 0));
    // No event for a finger that is still down makes it stationary; it is not dropped.
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    h.TouchUp(7, Vector2(110, 100));
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The ended touch is gone one step later and finger 8 moves from index 1 to 0. An index is
    // thus no lasting name for a finger; fingerId is.
    h.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);

    // Turning multi-touch off keeps the finger already down and only turns away further ones.
    Input::SetMultiTouchEnabled(false);
    h.TouchDown(9, Vector2(0, 0)); // finger 8 is still down: a second finger is ignored
    h.Step();
    EXPECT_EQ(Input::touchCount(), 1);
}

// Width and height are clamped separately, with no upper limit met at 4000, and the new size can
// be read without a Step.
TEST(Screen, SizesBelowOnePixelAreRaised) {
    Harness h;
    h.SetScreenSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    h.SetScreenSize(4000, 300);
    EXPECT_EQ(Screen::width(), 4000);
}
