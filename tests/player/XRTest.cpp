/*
 * Drives the settings panel's headset mode from request to exit: a request puts up a countdown
 * box, the mode comes on once that runs out, and Escape or DisableVR ends it. The tests act
 * through the panel, the message box and simulated input, then read the shared XRSettings and the
 * camera. Time passes as frames are run, so a check that depends on an update has to run frames
 * first.
 */
#include "player/DesktopHeadset.h"
#include "player/RuXRManager.h"
#include "player/SettingsFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace {

class XRTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        Open();
        xr = panel.xrManager;
        // Starts the camera tilted, so that the level view the headset mode begins with can be
        // told from a view left untouched.
        camera->transform().SetLocalEulerAngles({20.0f, 30.0f, 0.0f});
    }
    // The countdown box's seven seconds, and the frame the headset mode needs after it.
    void CountDown() { RunFrames(7 * 50 + 3); }

    RuXRManager* xr = nullptr;
};

TEST_F(XRTest, TheCountdownBoxLeadsIntoTheWideSideBySideView) {
    panel.vrButton->onClick.Invoke();
    EXPECT_FALSE(panel.panel->activeSelf()) << "the settings make way for the box";
    RunFrames(1);
    ASSERT_NE(box->CurrentMessage(), nullptr);
    EXPECT_EQ(box->CurrentMessage()->Title, "VR ENABLED");
    EXPECT_EQ(box->CurrentMessage()->Message, "Place Device In VR Headset");
    EXPECT_EQ(box->CurrentMessage()->MsgType, RuMsgBoxType::COUNTDOWN);
    EXPECT_EQ(RuMessageBox::CountdownSeconds(), 7.0f);
    // Six seconds at 50 frames a second, one short of the box's seven.
    RunFrames(6 * 50);
    EXPECT_FALSE(engine::XRSettings::enabled) << "not before the countdown ends";

    CountDown();
    EXPECT_TRUE(engine::XRSettings::enabled);
    EXPECT_STREQ(engine::XRSettings::loadedDeviceName, "cardboard");
    EXPECT_EQ(camera->fieldOfView, 120.0f);
    const glm::quat level = camera->transform().localRotation();
    // A quaternion's w is the cosine of half the angle, so 1 means no rotation. The absolute value
    // is taken because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(level.w), 1.0f, 1e-5f) << "the tilt from before is gone";
    EXPECT_TRUE(panel.vrMessage->activeSelf());
}

TEST_F(XRTest, EscapeLeavesTheHeadsetModeAndRestoresSixty) {
    xr->EnableVR();
    CountDown();
    ASSERT_TRUE(engine::XRSettings::enabled);
    TapKey(engine::Key::Escape);
    EXPECT_FALSE(engine::XRSettings::enabled);
    EXPECT_EQ(camera->fieldOfView, 60.0f);
    RunFrames(1);
    EXPECT_FALSE(panel.vrMessage->activeSelf());
}

// Back on the countdown means "not now": the box goes and the headset mode stays off. In the
// headset mode a box over the world takes the back key before the mode does.
TEST_F(XRTest, TheBackKeyGoesToTheCountdownOrTheBoxBeforeTheHeadsetMode) {
    xr->EnableVR();
    RunFrames(1);
    ASSERT_TRUE(RuMessageBox::IsShowingDialog());
    TapKey(engine::Key::Escape);
    EXPECT_FALSE(RuMessageBox::IsShowingDialog());
    // Runs longer than the dismissed countdown had left, so one that was hidden but still counting
    // would show up here.
    CountDown();
    EXPECT_FALSE(engine::XRSettings::enabled) << "the back key switched the headset mode on";

    xr->EnableVR();
    CountDown();
    ASSERT_TRUE(engine::XRSettings::enabled);
    RuMessageBox::Show("飞翔", "你想获得10分钟飞翔时间嘛?", RuMsgBoxType::ADVERT);
    RunFrames(1);
    TapKey(engine::Key::Escape);
    EXPECT_FALSE(RuMessageBox::IsShowingDialog());
    EXPECT_TRUE(engine::XRSettings::enabled) << "one press left both the box and the mode";
    TapKey(engine::Key::Escape);
    EXPECT_FALSE(engine::XRSettings::enabled);
}

TEST_F(XRTest, NoSecondBoxWhileOneIsUp) {
    RuMessageBox::Show("Hello", "A question first", RuMsgBoxType::OK);
    RunFrames(1);
    ASSERT_TRUE(RuMessageBox::IsShowingDialog());
    xr->EnableVR();
    RunFrames(1);
    EXPECT_EQ(box->QueuedCount(), 0u);
    // An empty queue would also fit a box that had been replaced, so the message on show is
    // checked too.
    EXPECT_EQ(box->CurrentMessage()->Message, "A question first");
}

TEST_F(XRTest, OnTheDesktopTheHeadsetTurnsWithTheMouse) {
    xr->EnableVR();
    CountDown();
    ASSERT_TRUE(engine::XRSettings::enabled);
    RunFrames(1);
    EXPECT_NEAR(camera->transform().localEulerAngles().y, 0.0f, 1e-3f) << "it starts ahead";
    engine::Input::SetAxis("Mouse X", 1.0f);
    RunFrames(5);
    engine::Input::SetAxis("Mouse X", 0.0f);
    RunFrames(1);
    // Five frames at one unit each turn the view by five times degreesPerUnit; the frame's length
    // does not enter into it.
    EXPECT_NEAR(camera->transform().localEulerAngles().y, 5 * panel.headset->degreesPerUnit, 1e-2f);
    xr->DisableVR();
    engine::Input::SetAxis("Mouse X", 1.0f);
    // Taken after DisableVR, so a change made by leaving the mode is not mistaken for a turn by
    // the mouse.
    const glm::quat before = camera->transform().localRotation();
    RunFrames(3);
    EXPECT_EQ(camera->transform().localRotation(), before) << "only in the headset mode";
    engine::Input::SetAxis("Mouse X", 0.0f);
}

} // namespace
