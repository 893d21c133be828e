/*
 * Drives touch routing through the static EventSystem and checks which widget answers a press. The
 * tests build widgets under the fixture's root, turn a canvas point into a window point with
 * Window() or CenterOf(), then send down, move and up events carrying a finger id. Buttons report
 * through counters, so a press that reaches the wrong widget shows as a wrong count. The last test
 * goes one step further: its touches end up in the Input axes and buttons, which are read after
 * RunFrames().
 */
#include "UiFixture.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchLayer.h"
#include "engine/input/TouchStick.h"
#include "engine/ui/RectMask.h"

using namespace engine::ui;
using engine::Input;

namespace {

// The click handler holds the counter by reference, so the counter must live as long as the button
// can be clicked. The button's bottom-left corner sits at the given canvas point, and the tests
// work out their touch points from its fixed 200 by 100 size.
Button& CountingButton(GameObject& parent, const char* name, int& presses, glm::vec2 at) {
    Button& button = CreateButton(parent, name, name);
    RectOf(button).Place({0.0f, 0.0f}, at, {200.0f, 100.0f});
    button.onClick.AddListener([&presses] { ++presses; });
    return button;
}

} // namespace

TEST_F(UiTest, TheLaterSiblingOnTopTakesThePress) {
    int below = 0, above = 0;
    CountingButton(root(), "Below", below, {100.0f, 100.0f});
    Button& top = CountingButton(root(), "Above", above, {150.0f, 120.0f});
    // Below covers 100..300 by 100..200 and Above covers 150..350 by 120..220, so (200, 150) lies
    // in both and sibling order alone decides who gets the tap.
    glm::vec2 overlap = Window({200.0f, 150.0f});
    EventSystem::PointerDown(0, overlap);
    EventSystem::PointerUp(0, overlap);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    top.transform().SetAsFirstSibling(); // now drawn first, so underneath
    EventSystem::PointerDown(0, overlap);
    EventSystem::PointerUp(0, overlap);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
}

TEST_F(UiTest, TouchesPassGraphicsThatIgnoreThemAndInactiveWidgets) {
    int presses = 0;
    Button& button = CountingButton(root(), "Button", presses, {100.0f, 100.0f});
    Image& cover = CreatePanel(root(), "Cover", glm::vec4(0, 0, 0, 0.5f));
    // With no insets the cover fills the whole canvas and, being made later than the button, lies
    // over it.
    RectOf(cover).Stretch();
    glm::vec2 at = CenterOf(button);
    EventSystem::PointerDown(0, at);
    EventSystem::PointerUp(0, at);
    EXPECT_EQ(presses, 0) << "a panel that takes touches blocks what is beneath";
    cover.raycastTarget = false;
    EventSystem::PointerDown(0, at);
    EventSystem::PointerUp(0, at);
    EXPECT_EQ(presses, 1);
    button.gameObject().SetActive(false);
    // The cover lets touches through and the button is inactive, so nothing takes the finger and
    // PointerDown says so by returning false.
    EXPECT_FALSE(EventSystem::PointerDown(0, at));
    EventSystem::PointerUp(0, at);
    EXPECT_EQ(presses, 1);
}

TEST_F(UiTest, AClickNeedsTheFingerToLiftOverTheSameButton) {
    int presses = 0;
    Button& button = CountingButton(root(), "Button", presses, {100.0f, 100.0f});
    EventSystem::PointerDown(0, CenterOf(button));
    EXPECT_TRUE(button.pressed());
    // The button ends at (300, 200), so this point is well off it. The release there must clear
    // the pressed state without counting as a click.
    EventSystem::PointerMove(0, Window({900.0f, 600.0f}));
    EventSystem::PointerUp(0, Window({900.0f, 600.0f}));
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(button.pressed());
}

TEST_F(UiTest, MaskedWidgetsOutsideTheMaskTakeNoTouches) {
    Image& window = CreatePanel(root(), "Window", glm::vec4(1.0f));
    RectOf(window).Place({0.0f, 0.0f}, {100.0f, 100.0f}, {200.0f, 200.0f});
    // The window itself must not take touches, so that the mask is the one thing under test.
    window.raycastTarget = false;
    window.gameObject().AddComponent<RectMask>();
    int presses = 0;
    CountingButton(window.gameObject(), "Hidden", presses, {250.0f, 0.0f});
    // Hidden starts at 100 + 250 = 350 and is 200 wide, so its middle is at x = 450. The mask ends
    // at 100 + 200 = 300, so the finger is over the button but outside the mask.
    glm::vec2 at = Window({100.0f + 250.0f + 100.0f, 150.0f});
    EXPECT_FALSE(EventSystem::PointerDown(0, at));
    EventSystem::PointerUp(0, at);
    EXPECT_EQ(presses, 0);
}

TEST_F(UiTest, AHigherCanvasTakesTouchesFirst) {
    int lower = 0, upper = 0;
    CountingButton(root(), "Lower", lower, {100.0f, 100.0f});
    Canvas& overlay = CreateCanvas("Overlay");
    overlay.sortingOrder = 5;
    CountingButton(overlay.gameObject(), "Upper", upper, {100.0f, 100.0f});
    glm::vec2 at = Window({200.0f, 150.0f});
    // Any finger id will do for a tap, as long as the down and the up carry the same one.
    EventSystem::PointerDown(3, at);
    EventSystem::PointerUp(3, at);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
}

TEST_F(UiTest, DraggingAButtonInAScrollViewScrollsInsteadOfPressing) {
    ScrollRect& scroll = CreateScrollView(root(), "List");
    RectOf(scroll).Place({0.0f, 0.0f}, {100.0f, 100.0f}, {400.0f, 200.0f});
    int presses = 0;
    std::vector<Button*> rows;
    for (int i = 0; i < 8; ++i) {
        Button& row = CreateButton(scroll.content->gameObject(), "Row", "row");
        row.onClick.AddListener([&presses] { ++presses; });
        rows.push_back(&row);
    }
    // Window y grows downwards, which is why taking 60 from it moves the finger up the screen and
    // the list forward.
    glm::vec2 start = CenterOf(*rows[0]);
    EventSystem::PointerDown(0, start);
    EXPECT_TRUE(rows[0]->pressed());
    EventSystem::PointerMove(0, start - glm::vec2(0.0f, 60.0f)); // up the screen
    EXPECT_FALSE(rows[0]->pressed());
    EventSystem::PointerUp(0, start - glm::vec2(0.0f, 60.0f));
    EXPECT_EQ(presses, 0);
    // The bound is lower than the 60 the finger moved, so the check does not depend on the whole
    // drag turning into scrolling.
    EXPECT_GT(scroll.offset(), 40.0f);
}

// The stick under one thumb and a button under the other, in the same frames.
TEST_F(UiTest, TwoFingersWorkTheStickAndAButtonAtOnce) {
    GameObject& controls = CreateWidget("Controls", &root());
    RectOf(controls).Stretch();
    controls.AddComponent<engine::TouchLayer>();
    Image& pad = CreatePanel(controls, "Stick", glm::vec4(1.0f));
    RectOf(pad).Place({0.0f, 0.0f}, {50.0f, 50.0f}, {200.0f, 200.0f});
    auto& stick = pad.gameObject().AddComponent<engine::TouchStick>();
    Image& jumpImage = CreatePanel(controls, "Jump", glm::vec4(1.0f));
    RectOf(jumpImage).Place({1.0f, 0.0f}, {-50.0f, 50.0f}, {150.0f, 150.0f});
    auto& jump = jumpImage.gameObject().AddComponent<engine::TouchButton>();
    // This name ties the widget to the "Jump" button that the test reads back through Input.
    jump.buttonName = "Jump";

    glm::vec2 stickCenter = CenterOf(pad);
    EventSystem::PointerDown(0, stickCenter);
    // The pad is 200 wide, so 100 to the right of its centre is its edge and the axis reads a full
    // 1.
    EventSystem::PointerMove(0, stickCenter + glm::vec2(100.0f, 0.0f)); // full right
    EventSystem::PointerDown(1, CenterOf(jumpImage));
    // Input shows the state gathered for a frame, so a frame has to run between sending touches
    // and reading axes or buttons.
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // Finger 1 slides a little but stays on the button, and finger 0 lifts. Each finger is
    // followed by its own id, so neither event may let go of the jump.
    EventSystem::PointerMove(1, CenterOf(jumpImage) + glm::vec2(5.0f, 0.0f));
    EventSystem::PointerUp(0, stickCenter + glm::vec2(100.0f, 0.0f));
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(Input::GetButton("Jump")) << "lifting the stick's thumb keeps jump held";
    EXPECT_FALSE(stick.held());
    EventSystem::PointerUp(1, CenterOf(jumpImage));
    RunFrames();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
}
