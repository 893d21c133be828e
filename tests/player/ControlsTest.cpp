/*
 * Drives the player through simulated toggles, keys, buttons and axes, runs frames, and then reads
 * back the controller, the message box, the arm, the compass needle or a swaying object. Each test
 * starts with the player standing on ground at kLand. An input stays as set until the test changes
 * it, so a single press is written as set, run one frame, clear. A frame lasts 0.02 s, so 50
 * frames make one second.
 */
#include "PlayerFixture.h"
#include "engine/core/Routine.h"
#include "engine/input/TouchButton.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "player/ArmSwing.h"
#include "player/CamMove.h"
#include "player/Compass.h"
#include "player/WaitForPress.h"

#include <cmath>

// The button handler, the focus guards and the small camera-side pieces.
class ControlsTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Ground(kLand);
        Put({0.0f, Standing(kLandSurface), 0.0f});
        RunFrames(3);
    }
};

TEST_F(ControlsTest, APressAndReleaseOfTheFlyToggleAskOnceEach) {
    // Enough time for the dozen frames (0.24 s) up to the last part, so neither an offer nor the
    // timer running out can disturb the flight checks.
    player->flyTimeRemaining = 100.0f;
    hud.fly->SetToggled(true);
    RunFrames(1);
    ASSERT_TRUE(movement->fly);
    // Held on: a second ToggleFlying(true) would switch flight back on.
    movement->fly = false;
    RunFrames(5);
    EXPECT_FALSE(movement->fly);
    hud.fly->SetToggled(false);
    RunFrames(1);
    EXPECT_FALSE(movement->fly);
    // Flight is set behind the handler's back while the toggle is off; if the handler repeated
    // ToggleFlying(false) in each frame, these five frames would clear it.
    movement->fly = true;
    RunFrames(5);
    EXPECT_TRUE(movement->fly) << "the release asked once";
    // With no time left, one press is one offer.
    movement->fly = false;
    player->flyTimeRemaining = 0.0f;
    hud.fly->SetToggled(true);
    RunFrames(5);
    EXPECT_NE(box->CurrentMessage(), nullptr);
    // The toggle stays on for five frames, so an offer made per frame instead of per press would
    // leave more boxes waiting in the queue.
    EXPECT_EQ(box->QueuedCount(), 0u);
}

TEST_F(ControlsTest, TheEraseEverythingKeyWorksOnlyWithDebugKeys) {
    for (bool debugKeys : {false, true}) {
        SCOPED_TRACE(debugKeys);
        // Both keys are written again in each pass, because the pass with debugKeys on erases
        // them.
        engine::Preferences::SetInt("SoundOn", 1);
        engine::Preferences::SetFloat("Playerworld2x", 4.0f);
        RuInputController::debugKeys = debugKeys;
        engine::Input::SetKey(RuInputController::resetKey, true);
        RunFrames(1);
        engine::Input::SetKey(RuInputController::resetKey, false);
        RunFrames(1);
        EXPECT_EQ(engine::Preferences::HasKey("SoundOn"), !debugKeys);
        EXPECT_EQ(engine::Preferences::HasKey("Playerworld2x"), !debugKeys);
    }
}

TEST_F(ControlsTest, WithoutFocusOrWhileTypingOrChattingTheStickAndLookDoNothing) {
    engine::ui::InputField& field =
        engine::ui::CreateInputField(hud.canvas->gameObject(), "Chat", "");
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture and get the controller and the
        // field as arguments. Passing true for blocked puts the obstacle in place, false takes it
        // away.
        void (*set)(RuFirstPersonController&, engine::ui::InputField&, bool blocked);
    };
    const Case cases[] = {
        {"the window has no focus",
         [](RuFirstPersonController&, engine::ui::InputField&, bool b) {
             DetectFocus::focused = !b;
         }},
        {"a text field has the keyboard",
         [](RuFirstPersonController&, engine::ui::InputField& f, bool b) {
             engine::ui::EventSystem::SetSelected(b ? &f : nullptr);
         }},
        {"the chat screen switched the controls off",
         [](RuFirstPersonController& m, engine::ui::InputField&, bool b) {
             m.controlsEnabled = !b;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(*movement, field, true);
        const glm::vec3 before = At();
        const float yaw = movement->transform().eulerAngles().y;
        engine::Input::SetAxis("Vertical", 1.0f);
        engine::Input::SetAxis("Mouse X", 1.0f);
        RunFrames(10);
        engine::Input::SetAxis("Vertical", 0.0f);
        engine::Input::SetAxis("Mouse X", 0.0f);
        EXPECT_NEAR(glm::distance(At(), before), 0.0f, 0.01f);
        // No frame has run since the axes went back to zero, so this is still the speed requested
        // in the last frame with the stick held forward.
        EXPECT_EQ(movement->moveRequestSpeed, 0.0f);
        EXPECT_NEAR(movement->transform().eulerAngles().y, yaw, 1e-3f) << "the view turned";
        // The obstacle is lifted before the next case, so that each case tests one guard alone.
        c.set(*movement, field, false);
        RunFrames(1);
    }
}

TEST_F(ControlsTest, WhileTypingJumpDoesNotJump) {
    engine::ui::InputField& field =
        engine::ui::CreateInputField(hud.canvas->gameObject(), "Chat", "");
    engine::ui::EventSystem::SetSelected(&field);
    ASSERT_TRUE(engine::ui::EventSystem::IsTextEntryFocused());
    engine::Input::SetButton("Jump", true);
    RunFrames(2);
    EXPECT_FALSE(movement->jumpRequest);
    EXPECT_FALSE(movement->jumping);
}

TEST_F(ControlsTest, EveryDigPressSwingsTheArmAndTheSwingEnds) {
    engine::Transform& arm = rig.arm.arm->transform();
    const glm::quat rest = arm.localRotation();
    engine::Input::SetButton("Dig", true);
    RunFrames(1);
    engine::Input::SetButton("Dig", false);
    RunFrames(6);
    EXPECT_TRUE(rig.arm.swing->swinging());
    // Multiplying by the inverse of the rest rotation leaves only the turn away from rest. Seven
    // frames (0.14 s) after the press it must exceed 20 degrees, and after 27 frames (0.54 s) it
    // must be back to zero.
    EXPECT_GT(glm::angle(arm.localRotation() * glm::inverse(rest)), glm::radians(20.0f));
    RunFrames(20);
    EXPECT_FALSE(rig.arm.swing->swinging());
    EXPECT_LT(glm::angle(arm.localRotation() * glm::inverse(rest)), 1e-3f);
    EXPECT_EQ(arm.parent(), &rig.camera->transform()) << "the arm hangs under the camera";
}

TEST_F(ControlsTest, WaitForPressWaitsUntilTheButtonIsHeld) {
    struct Waiter : engine::Component {
        bool done = false;
        engine::Routine Run() {
            co_await WaitForPress("Jump");
            done = true;
        }
    };
    auto& waiter = engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Run());
    // The button is up during these frames, so a wait that ended by itself after a frame or two
    // would be caught here.
    RunFrames(5);
    EXPECT_FALSE(waiter.done);
    engine::Input::SetButton("Jump", true);
    RunFrames(1);
    EXPECT_TRUE(waiter.done);
}

TEST_F(ControlsTest, TheCompassNeedleTurnsWithTheHeadingTowardTheNorthPoint) {
    struct Case {
        glm::vec3 at;
        float yaw;
        float needle; // degrees about the screen's z
    };
    // The north point (0, 0, 10): straight ahead, to the right (needle turned clockwise, -90),
    // to the left.
    const Case cases[] = {{{0.0f, 20.0f, -10.0f}, 0.0f, 0.0f},
                          {{0.0f, 20.0f, -10.0f}, 270.0f, -90.0f},
                          {{-8.0f, 20.0f, 10.0f}, 0.0f, -90.0f},
                          {{8.0f, 20.0f, 10.0f}, 0.0f, 90.0f}};
    for (Case c : cases) {
        SCOPED_TRACE(c.yaw);
        movement->fly = true;
        Put(c.at, c.yaw);
        RunFrames(1);
        const glm::quat needle = hud.compassNeedle->transform().localRotation();
        EXPECT_NEAR(needle.x, 0.0f, 1e-5f);
        EXPECT_NEAR(needle.y, 0.0f, 1e-5f);
        // A turn by angle a about z alone is the quaternion (0, 0, sin(a/2), cos(a/2)), hence the
        // check that x and y are zero. For -90 degrees, z is -0.707 and w is 0.707; atan2 gives
        // -45, doubled to -90.
        const float degrees = glm::degrees(2.0f * std::atan2(needle.z, needle.w));
        // A quaternion and its negative are the same rotation but read 360 degrees apart. The
        // remainder removes that: 270 against an expected -90 differs by 360, which becomes 0.
        EXPECT_NEAR(std::remainder(degrees - c.needle, 360.0f), 0.0f, 0.5f);
    }
}

TEST_F(ControlsTest, CamMoveSwaysYawAndHeightOnTwoSineWaves) {
    engine::GameObject* view = engine::GameObject::Create("View");
    view->transform().SetLocalPosition({1.0f, 3.0f, 2.0f});
    view->transform().SetLocalEulerAngles({10.0f, 30.0f, 0.0f});
    auto& sway = view->AddComponent<CamMove>();
    sway.mRotSinAmp = 4.0f;
    sway.mRotSinSpeed = 1.0f;
    sway.mPosSinAmp = 0.5f;
    sway.mPosSinSpeed = 2.0f;
    RunFrames(50); // one second
    // The phase is read back instead of taken as exactly 1, because the 0.03 allowed there would
    // shift the height by more than its 1e-3 tolerance. With t = 1 the yaw is 30 + 0.841 * 4 =
    // 33.37 and the height 3 + 0.909 * 0.5 = 3.45.
    const float t = sway.mRotSinTime;
    EXPECT_NEAR(t, 1.0f, 0.03f);
    EXPECT_NEAR(view->transform().localEulerAngles().y, 30.0f + std::sin(t) * 4.0f, 1e-2f);
    EXPECT_NEAR(view->transform().localEulerAngles().x, 10.0f, 1e-2f);
    EXPECT_NEAR(view->transform().localPosition().y, 3.0f + std::sin(2.0f * t) * 0.5f, 1e-3f);
    EXPECT_EQ(view->transform().localPosition().x, 1.0f);
}
