/*
 * Drives the static input state through a fake device and through direct setters, then checks what
 * reads back after each poll. Button and key edges last for a single poll, axis contributions add
 * up, and names can be removed. The state is shared by the tests, so each one resets it first and
 * last.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using engine::Input;

namespace {
// Writes the test's chosen stick state into the frame on each poll. A release is never reported as
// such: the button is simply not held in that frame.
struct FakeStick : engine::InputDevice {
    float x = 0.0f;
    bool jump = false;
    void Poll(engine::InputFrame& frame) override {
        frame.AddAxis("Horizontal", x);
        if (jump)
            frame.HoldButton("Jump");
    }
};
} // namespace

TEST(Input, ButtonsReportDownHeldAndUpOnce) {
    Input::Reset();
    FakeStick stick;
    Input::AddDevice(&stick);
    stick.jump = true;
    Input::Poll();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    Input::Poll();
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    stick.jump = false;
    Input::Poll();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    Input::Poll();
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
    Input::Reset();
}

TEST(Input, ACodeSwitchedToggleReportsItsEdgeAtTheNextPoll) {
    Input::Reset();
    Input::Poll();
    Input::SetButton("Fly", true);
    // The write alone makes no edge; it is the next poll that turns the change into one.
    EXPECT_FALSE(Input::GetButtonDown("Fly"));
    Input::Poll();
    EXPECT_TRUE(Input::GetButtonDown("Fly"));
    Input::SetButton("Fly", false);
    Input::Poll();
    EXPECT_TRUE(Input::GetButtonUp("Fly"));
    Input::Poll();
    EXPECT_FALSE(Input::GetButtonUp("Fly"));
    Input::Reset();
}

TEST(Input, AxesAddUpClampAndRemovedNamesReadZero) {
    Input::Reset();
    FakeStick a;
    FakeStick b;
    Input::AddDevice(&a);
    Input::AddDevice(&b);
    a.x = 0.75f;
    b.x = 0.5f;
    Input::SetAxis("Mouse X", 4.0f);
    Input::MarkUnbounded("Mouse X");
    Input::Poll();
    // 0.75 + 0.5 is 1.25, clamped to 1, while the unbounded axis keeps its 4.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 4.0f);
    Input::RemoveName("Horizontal");
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Input::Reset();
}

TEST(Input, RawKeysHaveEdgesToo) {
    Input::Reset();
    Input::SetKey(engine::Key::Escape, true);
    Input::Poll();
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::Escape));
    Input::Poll();
    EXPECT_FALSE(Input::GetKeyDown(engine::Key::Escape));
    EXPECT_TRUE(Input::GetKey(engine::Key::Escape));
    Input::Reset();
}
