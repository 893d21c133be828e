/*
 * Puts the loading overlay's view among other canvases and checks its texts, its place in the
 * drawing order and whether it blocks touches. The view reads its texts from the Loading
 * component, so the tests change that component and run a frame before they look. Loading::Showing
 * and the event system are static state, which is why they are set again around each test.
 */
#include "game/LoadingPanelView.h"

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "game/Loading.h"

#include <algorithm>

namespace {

using namespace engine::ui;

// The world scene's overlay as it is built there, with the HUD (a button in the middle of the
// screen) and a message-box canvas built after it.
class LoadingPanelViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventSystem::Reset();
        Loading::Showing = true;

        engine::GameObject* overlay = engine::GameObject::Create("Loading");
        panel = engine::GameObject::Create("Loading panel", overlay);
        loading = &overlay->AddComponent<Loading>();
        loading->loadingPanel = panel;
        // A single empty entry makes the first sub-text empty whatever is drawn, so the band
        // starts hidden.
        loading->loadingSubTextStrings = {""};
        view = &panel->AddComponent<LoadingPanelView>();
        view->loading = loading;
        // Built after the overlay, as in the world scene.
        Canvas& hud = CreateCanvas("HUD");
        Button& button = CreateButton(hud.gameObject(), "Jump", "跳");
        RectOf(button).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 300.0f});
        button.onClick.AddListener([this] { ++presses; });
        CreateCanvas("Message Box").sortingOrder = 100;
        EventSystem::SetScreenSize({1280.0f, 720.0f});
        RunFrames(1);
        EventSystem::UpdateLayout();
    }
    void TearDown() override {
        Loading::Showing = true;
        EventSystem::Reset();
    }
    // Hits the middle of the 1280 x 720 screen, where the HUD's 300 x 300 button lies.
    void Tap() {
        EventSystem::PointerDown(0, {640.0f, 360.0f});
        EventSystem::PointerUp(0, {640.0f, 360.0f});
    }
    std::vector<std::string> CanvasOrder() const {
        std::vector<std::string> names;
        for (const Canvas* canvas : Canvas::Ordered())
            names.push_back(canvas->gameObject().name());
        return names;
    }

    engine::GameObject* panel = nullptr;
    Loading* loading = nullptr;
    LoadingPanelView* view = nullptr;
    int presses = 0;
};

} // namespace

TEST_F(LoadingPanelViewTest, ShowsTheOverlaysTextsAndHidesTheBandOfAnEmptySubText) {
    EXPECT_EQ(view->mainText().text, "建造世界中");
    EXPECT_EQ(view->subText().text, "");
    EXPECT_FALSE(view->subBand().activeSelf());
    // Two frames of 0.3 s make the 0.6 s after which the main text gains a full stop.
    RunFrames(2, 0.3f);
    loading->LoadingSubText = "生成湖";
    // A frame of no length lets the view take over the new sub-text without moving the main text
    // on.
    RunFrames(1, 0.0f);
    EXPECT_EQ(view->mainText().text, "建造世界中.");
    EXPECT_EQ(view->subText().text, "生成湖");
    EXPECT_TRUE(view->subBand().activeSelf());
}

TEST_F(LoadingPanelViewTest, CoversTheHudUntilThePanelHides) {
    EXPECT_EQ(CanvasOrder(), (std::vector<std::string>{"HUD", "Loading Canvas", "Message Box"}));
    Tap();
    EXPECT_EQ(presses, 0) << "the HUD took a tap through the overlay";
    Loading::Hide();
    RunFrames(60, 1.0f / 60.0f);
    // Sixty frames add up to about the one second that the panel stays after Hide; two more get
    // past any rounding.
    RunFrames(2, 1.0f / 60.0f);
    EventSystem::UpdateLayout();
    EXPECT_EQ(CanvasOrder(), (std::vector<std::string>{"HUD", "Message Box"}));
    Tap();
    EXPECT_EQ(presses, 1);
}
