/*
 * Checks that SDL events for fingers, mouse, text and game controllers come out as the engine's
 * buttons, axes and field text. Each test pushes hand-made events into SDL's real queue, or moves
 * a virtual joystick, and then calls Frame, which drains the queue into the platform input before
 * the engine runs. The results are read from Input, EventSystem and the input object itself.
 * Positions are written in canvas coordinates with y up, and the helpers turn them into what SDL
 * reports. Input and EventSystem keep global state, so the fixture resets both around each test.
 */
#include "platform/input/SdlInput.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchLayer.h"
#include "engine/input/TouchStick.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Widgets.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace engine::ui;
using engine::GameObject;
using engine::Input;

namespace {

// Canvas and screen are the same size here, so canvas units equal pixels and only the y axis needs
// turning over.
constexpr glm::vec2 kScreen{1280.0f, 720.0f};

// SDL with the offscreen video driver and a virtual joystick, and a screen of widgets.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK |
                           SDL_INIT_GAMECONTROLLER),
                  0)
            << SDL_GetError();
        Input::Reset();
        EventSystem::Reset();
        EventSystem::SetScreenSize(kScreen);
        input_ = std::make_unique<platform::SdlInput>(nullptr);
        canvas_ = &CreateCanvas("Canvas");
        GameObject& controls = CreateWidget("Controls", &canvas_->gameObject());
        RectOf(controls).Stretch();
        controls.AddComponent<engine::TouchLayer>();
        Image& pad = CreatePanel(controls, "Stick", glm::vec4(1.0f));
        // Anchored by its bottom left corner, the pad covers 40 to 300 on both axes, so its centre
        // is (170, 170), where the finger test puts its thumb.
        RectOf(pad).Place({0.0f, 0.0f}, {40.0f, 40.0f}, {260.0f, 260.0f});
        pad.gameObject().AddComponent<engine::TouchStick>();
        Image& jump = CreatePanel(controls, "Jump", glm::vec4(1.0f));
        // Anchored bottom right: x runs from 1080 to 1240 and y from 40 to 200, which puts the
        // centre at (1160, 120).
        RectOf(jump).Place({1.0f, 0.0f}, {-40.0f, 40.0f}, {160.0f, 160.0f});
        jump.gameObject().AddComponent<engine::TouchButton>().buttonName = "Jump";
        field_ = &CreateInputField(canvas_->gameObject(), "Chat", "say something");
        // Hangs 60 below the top edge: y runs from 588 to 660, centre 624.
        RectOf(*field_).Place({0.5f, 1.0f}, {0.0f, -60.0f}, {600.0f, 72.0f});
    }
    void TearDown() override {
        // The input object goes first, while SDL still runs; left to the fixture's destructor it
        // would die after SDL_Quit.
        input_.reset();
        EventSystem::Reset();
        Input::Reset();
        SDL_Quit();
    }
    void Pump() {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            input_->HandleEvent(event);
        // Runs once per pump, after the whole queue is handled, so it sees the combined state of
        // the events pushed since the last frame.
        input_->Update();
    }
    void Frame() {
        Pump();
        engine_.Frame(0.02f);
    }
    // A finger event at canvas coordinates (y up) on the 1280 x 720 screen.
    static void Finger(Uint32 type, SDL_FingerID finger, glm::vec2 canvas) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = canvas.x / kScreen.x;
        // SDL gives finger positions as fractions of the window with y down, so the jump button at
        // (1160, 120) becomes about (0.906, 0.833).
        event.tfinger.y = 1.0f - canvas.y / kScreen.y;
        event.tfinger.pressure = 1.0f;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // Mouse events carry whole pixels with y down: canvas y 120 becomes 600. `which` names the
    // device, and SDL_TOUCH_MOUSEID there marks a mouse event SDL made from a touch.
    static void Mouse(Uint32 type, Uint8 button, glm::vec2 canvas, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<int>(canvas.x);
        event.button.y = static_cast<int>(kScreen.y - canvas.y);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static void Text(Uint32 type, const char* utf8, int start = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_TEXTINPUT) {
            // The event starts zeroed and one byte is left uncopied, so the text stays terminated;
            // a longer string is cut at the buffer's end.
            std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        } else {
            std::strncpy(event.edit.text, utf8, sizeof(event.edit.text) - 1);
            event.edit.start = start;
            event.edit.length = 0;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    engine::Engine engine_;
    std::unique_ptr<platform::SdlInput> input_;
    Canvas* canvas_ = nullptr;
    InputField* field_ = nullptr;
};

} // namespace

TEST_F(SdlInputTest, FingersDriveTheStickAndAButtonTogether) {
    glm::vec2 stick{170.0f, 170.0f}, jump{1280.0f - 120.0f, 120.0f};
    Finger(SDL_FINGERDOWN, 11, stick);
    // 130 is half the pad's 260, enough for a full push.
    Finger(SDL_FINGERMOTION, 11, stick + glm::vec2(0.0f, 130.0f)); // push forward
    Finger(SDL_FINGERDOWN, 42, jump);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Finger(SDL_FINGERUP, 42, jump);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f) << "the other thumb still pushes";
    Finger(SDL_FINGERUP, 11, stick + glm::vec2(0.0f, 130.0f));
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreNotCountedAgain) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {640.0f, 360.0f}, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_FALSE(Input::GetButton("Dig"));
    EXPECT_FALSE(input_->desktop().pointerCaptured());
}

TEST_F(SdlInputTest, AClickOnTheGameDigsAndCapturesButAClickOnAWidgetDoesNot) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {1280.0f - 120.0f, 120.0f}); // the jump button
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetButton("Dig"));
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, {1280.0f - 120.0f, 120.0f});
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, {640.0f, 360.0f}); // open sky
    Frame();
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Place"));
    EXPECT_TRUE(input_->desktop().pointerCaptured());
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, {640.0f, 360.0f});
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Place"));
}

// A click while a screen is up is the screen's: a pointer captured before the screen came up is
// let go at once, and a click beside the screen does not capture it again.
TEST_F(SdlInputTest, AScreenLetsACapturedPointerGoAndAClickBesideItDoesNotCaptureIt) {
    GameObject& box = CreateWidget("Box", &canvas_->gameObject());
    RectOf(box).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 200.0f});
    // Inactive for now, so the first click, at the box's own centre, still reaches the game.
    box.SetActive(false);
    ModalScreen::On(box);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, {640.0f, 360.0f});
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, {640.0f, 360.0f});
    Frame();
    ASSERT_TRUE(input_->desktop().pointerCaptured());
    box.SetActive(true);
    // Left of the box (490 to 790) and of the chat field (340 to 940), so no widget is under it.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {200.0f, 600.0f});
    Frame();
    EXPECT_FALSE(input_->desktop().pointerCaptured());
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, {200.0f, 600.0f});
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {200.0f, 600.0f});
    Frame();
    EXPECT_FALSE(input_->desktop().pointerCaptured()) << "captured again behind the screen";
}

TEST_F(SdlInputTest, ChineseTextComesThroughTheImeIntoTheFocusedField) {
    glm::vec2 field{640.0f, 720.0f - 60.0f - 36.0f};
    Finger(SDL_FINGERDOWN, 5, field);
    Finger(SDL_FINGERUP, 5, field);
    Frame();
    ASSERT_TRUE(EventSystem::IsTextEntryFocused());
    EXPECT_TRUE(SDL_IsTextInputActive()) << "focus switches text input (and the IME) on";
    Text(SDL_TEXTEDITING, "ni", 2);
    Frame();
    EXPECT_EQ(field_->textComponent->text, "ni");
    EXPECT_EQ(field_->text(), "");
    // The empty composition clears the preview "ni" before the committed text arrives in two
    // events, which must join in order.
    Text(SDL_TEXTEDITING, "", 0);
    Text(SDL_TEXTINPUT, "你好");
    Text(SDL_TEXTINPUT, "，小飞龙");
    Frame();
    EXPECT_EQ(field_->text(), "你好，小飞龙");
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    SDL_PushEvent(&back);
    back.type = SDL_KEYUP;
    SDL_PushEvent(&back);
    Frame();
    // One whole character goes, though it is three bytes in UTF-8.
    EXPECT_EQ(field_->text(), "你好，小飞");
    Finger(SDL_FINGERDOWN, 6, {640.0f, 300.0f}); // tapping the game ends the edit
    Finger(SDL_FINGERUP, 6, {640.0f, 300.0f});
    Frame();
    EXPECT_FALSE(EventSystem::IsTextEntryFocused());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlInputTest, AVirtualControllerMovesJumpsAndFlips) {
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    Frame();
    ASSERT_EQ(input_->controllerCount(), 1) << "the added controller is opened";
    // SDL finds a joystick by instance id only once it is open, so this has to follow the frame
    // that opened the controller.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
    // SDL's stick axes grow downwards, so the lowest value is full forward, +1 on Vertical.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768); // stick forward
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_Y, 1);
    // Virtual values are only staged until this update, which turns them into events.
    SDL_JoystickUpdate();
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Fly"));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_Y, 0);
    SDL_JoystickUpdate();
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetButton("Fly")) << "the fly button is a toggle";
    // The stick is still held forward here, so the removal itself must bring the axis back to
    // zero.
    SDL_JoystickDetachVirtual(device);
    Frame();
    EXPECT_EQ(input_->controllerCount(), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}
