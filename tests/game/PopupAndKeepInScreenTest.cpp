/*
 * Checks widget helpers on a real engine and canvas: a popup that gathers notices, a rectangle
 * kept on the screen, a bounce sized by the widget's width, and a scroller that goes to the end of
 * a view. The fixture resets the shared event system before and after each test and fixes the
 * screen size, so expected positions are exact numbers. Frame() lays the widgets out first, then
 * runs 0.02 s of engine time, so components see current rectangles.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "game/UIKeepInScreen.h"
#include "game/UIPopup.h"
#include "game/motion/Bounce.h"
#include "game/motion/Scroller.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::GameObject;
namespace ui = engine::ui;

// A screen canvas on a 1280 x 720 screen (canvas units are pixels).
class WidgetHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EventSystem::Reset();
        ui::EventSystem::SetScreenSize({1280.0f, 720.0f});
        canvas_ = &ui::CreateCanvas("Canvas");
    }
    void TearDown() override { ui::EventSystem::Reset(); }
    void Frame() {
        ui::EventSystem::UpdateLayout();
        engine_.Frame(0.02f);
    }
    GameObject& root() const { return canvas_->gameObject(); }
    static glm::vec2 LowerLeft(const GameObject& widget) {
        return ui::RectOf(const_cast<GameObject&>(widget)).CanvasCorners()[0];
    }

    engine::Engine engine_;
    ui::Canvas* canvas_ = nullptr;
};

TEST_F(WidgetHelpersTest, APopupAddsNoticesWhileItIsUp) {
    ui::Image& panel = ui::CreatePanel(root(), "Popup", {1, 1, 1, 1});
    ui::Text& text = ui::CreateText(panel.gameObject(), "Text", "old", 30.0f);
    panel.gameObject().SetActive(false);
    auto& popup = root().AddComponent<UIPopup>();
    popup.panel = &panel.gameObject();
    popup.messageText = &text;

    popup.Show("你获得了一个蛋");
    EXPECT_EQ(text.text, "你获得了一个蛋");
    EXPECT_TRUE(panel.gameObject().activeSelf());
    // The panel is still active here, so Show adds to the text after a semicolon and a line break.
    // Once the panel is inactive, the next Show drops the old notices.
    popup.Show("Egg hatched");
    EXPECT_EQ(text.text, "你获得了一个蛋;\nEgg hatched");
    panel.gameObject().SetActive(false);
    popup.Show("new");
    EXPECT_EQ(text.text, "new");
}

TEST_F(WidgetHelpersTest, KeepInScreenPullsARectangleBackOnScreen) {
    struct Case {
        glm::vec2 anchor;    // where the widget is pinned on the canvas
        glm::vec2 position;  // anchored position
        glm::vec2 lowerLeft; // expected after one frame
    };
    const glm::vec2 size{200.0f, 100.0f};
    // With the pivot at zero, the lower left corner is the anchor point plus the position. The
    // first case starts at (1280 + 150, 360) and is 200 wide, so x comes back to 1280 - 200 =
    // 1080. The third starts at (-500, 800) and ends at (0, 720 - 100). The last already fits and
    // must not move.
    for (const Case& c : {Case{{1.0f, 0.5f}, {150.0f, 0.0f}, {1080.0f, 360.0f}},
                          Case{{0.0f, 0.0f}, {-40.0f, -30.0f}, {0.0f, 0.0f}},
                          Case{{0.0f, 1.0f}, {-500.0f, 80.0f}, {0.0f, 620.0f}},
                          Case{{0.5f, 0.5f}, {10.0f, 20.0f}, {650.0f, 380.0f}}}) {
        ui::Image& bubble = ui::CreatePanel(root(), "Bubble", {1, 1, 1, 1});
        ui::RectOf(bubble).Place(c.anchor, c.position, size);
        ui::RectOf(bubble).pivot = glm::vec2(0.0f);
        bubble.gameObject().AddComponent<UIKeepInScreen>();
        Frame();
        EXPECT_EQ(LowerLeft(bubble.gameObject()), c.lowerLeft) << c.position.x;
        // The correction lives in the anchored position, so layouts keep it.
        ui::EventSystem::UpdateLayout();
        EXPECT_EQ(LowerLeft(bubble.gameObject()), c.lowerLeft) << c.position.x;
        Frame();
        EXPECT_EQ(LowerLeft(bubble.gameObject()), c.lowerLeft) << "moved twice";
        engine::DestroyImmediate(&bubble.gameObject());
    }
}

TEST_F(WidgetHelpersTest, AWidgetBounceMovesByAShareOfItsWidth) {
    ui::Image& arrow = ui::CreatePanel(root(), "Arrow", {1, 1, 1, 1});
    ui::RectOf(arrow).Place({0.5f, 0.5f}, {300.0f, 40.0f}, {200.0f, 50.0f});
    auto& bounce = arrow.gameObject().AddComponent<Bounce>();
    bounce.goToTarget = false;
    bounce.percent = 0.5f;
    bounce.frequency = 1.0f;
    ui::EventSystem::UpdateLayout();
    Frame();
    EXPECT_FLOAT_EQ(bounce.width, 200.0f);
    // With the frame above, these 24 make 25 frames, or 0.5 s. The full way is width times
    // percent, 200 * 0.5 = 100, so the arrow should be near 50.
    for (int i = 0; i < 24; ++i)
        Frame();
    EXPECT_NEAR(ui::RectOf(arrow).anchoredPosition.x, 50.0f, 1.5f) << "half way after 0.5 s";
    EXPECT_EQ(ui::RectOf(arrow).anchoredPosition.y, 0.0f);
    float furthest = 0.0f;
    // These 35 frames run from 0.5 s to 1.2 s, past the turning point at 1 s, so both the peak and
    // the way back are seen.
    for (int i = 0; i < 35; ++i) {
        Frame();
        furthest = std::max(furthest, ui::RectOf(arrow).anchoredPosition.x);
    }
    EXPECT_FLOAT_EQ(furthest, 100.0f);
    EXPECT_LT(ui::RectOf(arrow).anchoredPosition.x, 95.0f) << "on its way back";
}

TEST_F(WidgetHelpersTest, TheScrollerShowsTheEndOfItsView) {
    ui::ScrollRect& view = ui::CreateScrollView(root(), "Chat");
    GameObject& content = view.content->gameObject();
    for (int i = 0; i < 20; ++i)
        ui::RectOf(ui::CreatePanel(content, "Line", {1, 1, 1, 1})).sizeDelta = {0.0f, 40.0f};
    Frame();
    // Position 1 is the top and 0 the end. Starting at the top makes sure that the scroller itself
    // brings the view to 0.
    view.SetVerticalNormalizedPosition(1.0f);
    Frame();
    ASSERT_GT(view.scrollRange(), 0.0f);
    auto& scroller = root().AddComponent<Scroller>();
    scroller.scrollRect = &view;
    scroller.Scroll();
    Frame();
    EXPECT_NEAR(view.verticalNormalizedPosition(), 0.0f, 1e-4f);
}

} // namespace
