/*
 * Feeds raw touch, mouse, keyboard and gamepad events into the input system and checks what Input
 * then reports by name. A test sends events to EventSystem or to a device object, calls RunFrames
 * so that they are polled, and reads Input afterwards. Down and up edges last for one frame, so
 * the number of RunFrames calls between an event and a check is part of the expectation. Pointer
 * positions are window coordinates with y growing downward, while controls are placed on a canvas
 * with y growing upward. Devices are locals registered by address, so each must stay alive for
 * every frame that follows AddDevice.
 */
#include "UiFixture.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/GamepadInput.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchLayer.h"
#include "engine/input/TouchLookPad.h"
#include "engine/input/TouchStick.h"

#include <functional>

using namespace engine::ui;
using engine::Input;
using engine::Key;

namespace {

class TouchInputTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The base SetUp has to run first, because root() dereferences the canvas it creates.
        layer_ = &MakeLayer("Controls");
    }
    engine::TouchLayer& MakeLayer(const char* name) {
        GameObject& controls = CreateWidget(name, &root());
        // The layer fills its parent, so the controls' anchors refer to the whole canvas instead
        // of a small rectangle.
        RectOf(controls).Stretch();
        return controls.AddComponent<engine::TouchLayer>();
    }
    // Places a 140 x 140 button whose lower left corner is at the given canvas point, so {900,
    // 100} has its centre at {970, 170}. The name serves both as the object's name and as the name
    // the button reports to Input.
    engine::TouchButton& AddButton(engine::TouchLayer& layer, const char* name, glm::vec2 at,
                                   bool toggle = false) {
        Image& image = CreatePanel(layer.gameObject(), name, glm::vec4(1.0f));
        RectOf(image).Place({0.0f, 0.0f}, at, {140.0f, 140.0f});
        auto& button = image.gameObject().AddComponent<engine::TouchButton>();
        button.buttonName = name;
        button.isToggle = toggle;
        return button;
    }
    engine::TouchStick& AddStick(engine::TouchLayer& layer) {
        Image& pad = CreatePanel(layer.gameObject(), "Stick", glm::vec4(1.0f));
        // The pad's centre is at {170, 170} and its edge is 130 units away, which is the distance
        // the drag in the axis removal test uses for full deflection.
        RectOf(pad).Place({0.0f, 0.0f}, {40.0f, 40.0f}, {260.0f, 260.0f});
        return pad.gameObject().AddComponent<engine::TouchStick>();
    }
    // Holds the three answers for one name in one frame, so a single comparison catches a missing
    // edge as well as an extra one.
    struct Edges {
        bool down, held, up;
        friend bool operator==(const Edges&, const Edges&) = default;
    };
    Edges Read(const char* name) {
        return {Input::GetButtonDown(name), Input::GetButton(name), Input::GetButtonUp(name)};
    }
    engine::TouchLayer* layer_ = nullptr;
};

} // namespace

// The same name reads alike whichever device presses it.
TEST_F(TouchInputTest, ANamedButtonGoesDownIsHeldAndGoesUpFromEverySource) {
    engine::TouchButton& dig = AddButton(*layer_, "Dig", {900.0f, 100.0f});
    engine::DesktopInput desktop;
    engine::GamepadInput pad;
    Input::AddDevice(&desktop);
    Input::AddDevice(&pad);
    struct Source {
        const char* what;
        const char* name;
        std::function<void(bool)> press;
    };
    // Each row presses and releases one control through its own device. Dig and Jump occur with
    // several devices, so a row must leave its control released or the next row with that name
    // would not see a fresh press.
    const std::vector<Source> sources{
        {"touch", "Dig",
         [&](bool down) {
             // Both branches of the conditional must have the same type, so the result of
             // PointerDown is cast to void to match PointerUp.
             down ? (void)EventSystem::PointerDown(7, CenterOf(dig))
                  : EventSystem::PointerUp(7, CenterOf(dig));
         }},
        {"mouse", "Dig",
         [&](bool down) {
             desktop.MouseButtonChanged(engine::MouseButton::Left, down);
         }},
        {"mouse", "Place",
         [&](bool down) {
             desktop.MouseButtonChanged(engine::MouseButton::Right, down);
         }},
        {"keyboard", "Jump",
         [&](bool down) {
             desktop.KeyChanged(Key::Space, down);
         }},
        {"keyboard", "Fire",
         [&](bool down) {
             desktop.KeyChanged(Key::F, down);
         }},
        {"keyboard", "Inventory",
         [&](bool down) {
             desktop.KeyChanged(Key::E, down);
         }},
        {"keyboard", "Dismount",
         [&](bool down) {
             desktop.KeyChanged(Key::X, down);
         }},
        {"gamepad", "Jump",
         [&](bool down) {
             pad.ButtonChanged(engine::GamepadButton::South, down);
         }},
        {"gamepad", "Dig",
         [&](bool down) {
             // The trigger is an analogue axis, yet it has to act as a button: 1.0 counts as
             // pressed and 0.0 as released.
             pad.AxisChanged(engine::GamepadAxis::RightTrigger, down ? 1.0f : 0.0f);
         }},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(std::string(source.what) + " " + source.name);
        source.press(true);
        RunFrames();
        EXPECT_EQ(Read(source.name), (Edges{true, true, false}));
        // No event arrives before this frame, so the down edge must vanish while held stays true.
        RunFrames();
        EXPECT_EQ(Read(source.name), (Edges{false, true, false}));
        source.press(false);
        RunFrames();
        EXPECT_EQ(Read(source.name), (Edges{false, false, true}));
        RunFrames();
        EXPECT_EQ(Read(source.name), (Edges{false, false, false}));
    }
}

TEST_F(TouchInputTest, AToggleSwitchedOffByCodeReportsItsReleaseOnce) {
    engine::TouchButton& fly = AddButton(*layer_, "Fly", {900.0f, 300.0f}, true);
    int downs = 0, ups = 0;
    // Runs one frame and adds its edges to the totals, each true counting as 1. An edge repeated
    // in a later frame would therefore push a total past the expected value.
    auto count = [&] {
        RunFrames();
        downs += Input::GetButtonDown("Fly");
        ups += Input::GetButtonUp("Fly");
    };
    EventSystem::PointerDown(0, CenterOf(fly));
    count();
    EventSystem::PointerUp(0, CenterOf(fly));
    count();
    EXPECT_TRUE(fly.toggled());
    EXPECT_TRUE(Input::GetButton("Fly")) << "a toggle stays on after the finger lifts";
    fly.SetToggled(false); // flight time ran out
    count();
    // The extra frame would raise ups to 2 if the release were reported again.
    count();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    // The keyboard's fly key flips the same switch.
    engine::DesktopInput desktop;
    Input::AddDevice(&desktop);
    desktop.KeyChanged(Key::V, true);
    count();
    desktop.KeyChanged(Key::V, false);
    count();
    EXPECT_TRUE(fly.toggled());
    EventSystem::PointerDown(0, CenterOf(fly));
    // This is the last counted frame, so the second release must already be reported here, while
    // the finger is still down on the button.
    count();
    EventSystem::PointerUp(0, CenterOf(fly));
    EXPECT_FALSE(fly.toggled());
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
}

TEST_F(TouchInputTest, RemovingAnAxisConfigurationSilencesOnlyThatControlSet) {
    engine::TouchStick& stick = AddStick(*layer_);
    // The second layer shows that removal works per control set: each layer loses one name while
    // the other keeps its own.
    engine::TouchLayer& tutorial = MakeLayer("Tutorial Controls");
    engine::TouchButton& jump = AddButton(tutorial, "Jump", {900.0f, 100.0f});
    glm::vec2 center = CenterOf(stick);
    EventSystem::PointerDown(0, center);
    // Window y shrinks upward, so -130 moves the finger from the centre to the pad's upper edge
    // and gives exactly 1.
    EventSystem::PointerMove(0, center + glm::vec2(0.0f, -130.0f)); // forward
    EventSystem::PointerDown(1, CenterOf(jump));
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_TRUE(Input::GetButton("Jump"));

    // Both names are removed while fingers are still on the controls. The axis must fall to 0 and
    // the button must report a release, although no pointer event says so.
    layer_->RemoveAxisConfiguration("Vertical");
    layer_->RemoveAxisConfiguration("MouseX"); // never configured: no effect
    tutorial.RemoveAxisConfiguration("Jump");
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(tutorial.ButtonHeld("Jump")) << "the button itself is still under the finger";
    EXPECT_TRUE(engine::TouchButton::AnyPressed("Jump"));

    engine::DesktopInput desktop; // other devices still report the name
    Input::AddDevice(&desktop);
    desktop.KeyChanged(Key::W, true);
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
}

// Two fingers share one button, 10 units apart and well inside its 140 unit width. Lifting the
// first must not release it. No frame is run, so ButtonHeld has to follow the pointer events
// directly rather than the polled state.
TEST_F(TouchInputTest, TheHeldQueryFollowsEveryFingerOnAButton) {
    engine::TouchButton& place = AddButton(*layer_, "Place", {900.0f, 100.0f});
    EventSystem::PointerDown(0, CenterOf(place));
    EventSystem::PointerDown(1, CenterOf(place) + glm::vec2(10.0f, 0.0f));
    EventSystem::PointerUp(0, CenterOf(place));
    EXPECT_TRUE(layer_->ButtonHeld("Place"));
    EventSystem::PointerUp(1, CenterOf(place));
    EXPECT_FALSE(layer_->ButtonHeld("Place"));
}

TEST_F(TouchInputTest, AButtonHiddenUnderTheFingerIsReleased) {
    engine::TouchButton& dismount = AddButton(*layer_, "Dismount", {900.0f, 100.0f});
    EventSystem::PointerDown(0, CenterOf(dismount));
    RunFrames();
    EXPECT_TRUE(Input::GetButtonDown("Dismount"));
    dismount.gameObject().SetActive(false);
    RunFrames();
    EXPECT_TRUE(Input::GetButtonUp("Dismount"));
    // The button's centre worked out by hand, 900 + 70 and 100 + 70, since the button is inactive
    // here. The finger lifts while it is hidden, and showing it again must not bring the old press
    // back.
    EventSystem::PointerUp(0, Window({970.0f, 170.0f}));
    dismount.gameObject().SetActive(true);
    RunFrames();
    EXPECT_FALSE(Input::GetButton("Dismount"));
}

TEST_F(TouchInputTest, StickValuesStayInsideTheCircleAndRestInTheDeadZone) {
    engine::TouchStick& stick = AddStick(*layer_);
    glm::vec2 center = CenterOf(stick);
    // The offset is about 7 units long, roughly 0.05 of the 130 unit radius.
    EventSystem::PointerDown(0, center + glm::vec2(5.0f, 5.0f)); // inside the dead zone
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // The drag is far longer than the radius, so the value is cut to length 1 with its direction
    // kept, about 0.71 right and 0.71 backwards. Limiting each axis on its own would give a length
    // of about 1.41.
    EventSystem::PointerMove(0, center + glm::vec2(400.0f, 400.0f)); // far outside, diagonal
    RunFrames();
    glm::vec2 value(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    EXPECT_NEAR(glm::length(value), 1.0f, 1e-4f);
    EXPECT_GT(value.x, 0.0f);
    EXPECT_LT(value.y, 0.0f) << "down the screen is backwards";
}

TEST_F(TouchInputTest, TheLookPadReportsFingerTravelSinceTheLastPoll) {
    Image& area = CreatePanel(layer_->gameObject(), "Look", glm::vec4(0.0f));
    RectOf(area).Place({1.0f, 0.5f}, {0.0f, 0.0f}, {600.0f, 720.0f});
    auto& look = area.gameObject().AddComponent<engine::TouchLookPad>();
    look.sensitivity = 0.1f;
    glm::vec2 start = CenterOf(area);
    EventSystem::PointerDown(2, start);
    EventSystem::PointerMove(2, start + glm::vec2(30.0f, 0.0f));
    // Positions are absolute, so the travel since the press is 50 right and 20 up. At a
    // sensitivity of 0.1 that gives 5 and 2; counting only the last move would give 2 for x.
    EventSystem::PointerMove(2, start + glm::vec2(50.0f, -20.0f));
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f) << "look deltas are not clamped to 1";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.0f);
    // Polling uses up the travel, so a resting finger reports 0 in the next frame.
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(TouchInputTest, MouseLookOnlyWhileThePointerIsCaptured) {
    engine::DesktopInput desktop;
    Input::AddDevice(&desktop);
    // Movement before capture must be dropped, not saved up: after capture only the second move
    // counts, giving 4 instead of 8.
    desktop.MouseMoved({40.0f, 10.0f});
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    desktop.SetPointerCaptured(true);
    desktop.MouseMoved({40.0f, 10.0f});
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f) << "moving the mouse down looks down";
    // Escape frees the pointer as soon as the key event arrives, without waiting for a frame.
    desktop.KeyChanged(Key::Escape, true);
    EXPECT_FALSE(desktop.pointerCaptured());
}

TEST_F(TouchInputTest, GamepadSticksHaveADeadZoneAndForwardIsUp) {
    engine::GamepadInput pad;
    Input::AddDevice(&pad);
    pad.AxisChanged(engine::GamepadAxis::LeftX, 0.1f);
    pad.AxisChanged(engine::GamepadAxis::LeftY, -0.1f);
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // The pad reports pushing the stick forward as negative y, so the sign is turned round to give
    // Vertical +1.
    pad.AxisChanged(engine::GamepadAxis::LeftY, -1.0f);
    pad.AxisChanged(engine::GamepadAxis::LeftX, 0.0f);
    pad.AxisChanged(engine::GamepadAxis::RightX, 1.0f);
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), pad.lookSpeed);
    pad.ButtonChanged(engine::GamepadButton::Back, true);
    RunFrames();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    // The left stick was last reported at full deflection and no centring event follows, so
    // disconnecting itself has to clear the axis.
    pad.Disconnected();
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

// Phones often deliver the back key's press and release together; a quick tap must still count.
TEST_F(TouchInputTest, APressAndReleaseBetweenTwoPollsStillCountsOnce) {
    engine::TouchButton& jump = AddButton(*layer_, "Jump", {900.0f, 100.0f});
    engine::DesktopInput desktop;
    Input::AddDevice(&desktop);
    struct Tap {
        const char* what;
        const char* name;
        std::function<void()> tap;
    };
    const std::vector<Tap> taps{
        {"touch", "Jump",
         [&] {
             EventSystem::PointerDown(3, CenterOf(jump));
             EventSystem::PointerUp(3, CenterOf(jump));
         }},
        {"mouse", "Dig",
         [&] {
             desktop.MouseButtonChanged(engine::MouseButton::Left, true);
             desktop.MouseButtonChanged(engine::MouseButton::Left, false);
         }},
        {"keyboard", "Fire",
         [&] {
             desktop.KeyChanged(Key::F, true);
             desktop.KeyChanged(Key::F, false);
         }},
    };
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.what);
        tap.tap();
        RunFrames();
        // The release has already arrived, but the frame still reports the button as held. The up
        // edge is put off to the next frame, so code that reads Input once per frame sees both.
        EXPECT_EQ(Read(tap.name), (Edges{true, true, false}));
        RunFrames();
        EXPECT_EQ(Read(tap.name), (Edges{false, false, true}));
        RunFrames();
        EXPECT_EQ(Read(tap.name), (Edges{false, false, false}));
    }
    // The same rule is checked for queries by key, which do not go through a button name.
    desktop.KeyChanged(Key::Escape, true);
    desktop.KeyChanged(Key::Escape, false);
    RunFrames();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    RunFrames();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
}
