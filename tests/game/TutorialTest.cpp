#include "game/Tutorial.h"

#include "creatures/AIHappiness.h"
#include "creatures/Creature.h"
#include "creatures/CreatureManager.h"
#include "creatures/RuAIController.h"
#include "engine/core/GameObject.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/Input.h"
#include "engine/input/TouchLookPad.h"
#include "engine/input/TouchStick.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"
#include "game/GameManagerCalls.h"
#include "game/RuMessageBox.h"
#include "game/ScriptedInput.h"
#include "game/WorldSceneFixture.h"
#include "inventory/InventoryController.h"
#include "persistence/Serialization.h"
#include "player/PlayerController.h"
#include "player/RuFirstPersonController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using State = Tutorial::TutorialStates;

class TutorialTest : public WorldSceneTest {
protected:
    void SetUp() override {
        WorldSceneTest::SetUp();
        skipTutorial = false;
        engine::ui::EventSystem::SetScreenSize({1280.0f, 720.0f});
    }
    Tutorial& Tut() {
        Tutorial* tutorial = Find<Tutorial>();
        EXPECT_NE(tutorial, nullptr);
        return *tutorial;
    }
    State Now() { return Tut().tutorialState; }
    // Frames until the tutorial is in `state`; how many it took, or -1.
    int Until(State state, int most = 600) {
        for (int frame = 0; frame < most; ++frame) {
            if (Now() == state)
                return frame;
            Frames(1);
        }
        return Now() == state ? most : -1;
    }
    // A named button held for one frame, as a key or a mouse button gives it.
    void Tap(const char* name) {
        engine::Input::SetButton(name, true);
        Frames(1);
        engine::Input::SetButton(name, false);
        Frames(1);
    }
    void HoldAxis(const char* name, float value, int frames) {
        engine::Input::SetAxis(name, value);
        Frames(frames);
        engine::Input::SetAxis(name, 0.0f);
        Frames(1);
    }
    // Window pixels (y down) of a widget's centre.
    static glm::vec2 Centre(const engine::GameObject& widget) {
        engine::ui::EventSystem::UpdateLayout();
        const auto& rect = *widget.GetComponent<engine::ui::RectTransform>();
        const auto corners = rect.CanvasCorners();
        const glm::vec2 canvasPoint = (corners[0] + corners[2]) * 0.5f;
        const float scale = rect.canvas()->scaleFactor();
        return {canvasPoint.x * scale,
                engine::ui::EventSystem::screenSize().y - canvasPoint.y * scale};
    }
    void Finger(const engine::GameObject& widget, glm::vec2 drag = {0.0f, 0.0f}, int frames = 1) {
        const glm::vec2 at = Centre(widget);
        ASSERT_TRUE(engine::ui::EventSystem::PointerDown(1, at)) << widget.name();
        Frames(1);
        for (int frame = 1; frame <= frames; ++frame) {
            engine::ui::EventSystem::PointerMove(1, at + drag * (float(frame) / float(frames)));
            Frames(1);
        }
        engine::ui::EventSystem::PointerUp(1, at + drag);
        Frames(1);
    }
    static RuFirstPersonController& Movement() { return *RuFirstPersonController::Instance; }
    bool NormalGameShown() {
        Tutorial& tutorial = Tut();
        return tutorial.screenSpaceCanvas->activeSelf() && tutorial.playerControls->activeSelf() &&
               tutorial.quickBar->activeSelf() && tutorial.inventory->activeSelf() &&
               !tutorial.tutorialCanvas->activeSelf() && Movement().controlsEnabled &&
               !InventoryController::Instance()->isTutorial;
    }
    // Through the first five steps with the keyboard and the mouse, to PlaceBlock.
    void KeyboardToPlaceBlock() {
        ASSERT_EQ(Now(), State::Movement);
        HoldAxis("Vertical", 1.0f, 2);
        ASSERT_EQ(Now(), State::Camera);
        HoldAxis("Mouse X", 0.5f, 10); // the captured mouse: 0.5 a frame, 5 in all
        ASSERT_EQ(Now(), State::Jump);
        Tap("Jump");
        ASSERT_EQ(Now(), State::Menu);
        Tap("Inventory");
        ASSERT_EQ(Now(), State::SelectMenuBlock);
        ASSERT_TRUE(InventoryController::Instance()->IsOpen());
        ASSERT_TRUE(ScriptedInput::PressObject("TutorialBlock"));
        Frames(1);
        ASSERT_EQ(Now(), State::SelectInventoryBlock);
        EXPECT_FALSE(InventoryController::Instance()->IsOpen());
        engine::Input::SetKey(engine::Key::Alpha1, true);
        Frames(1);
        engine::Input::SetKey(engine::Key::Alpha1, false);
        Frames(1);
        ASSERT_EQ(Now(), State::PlaceBlock);
    }
};

} // namespace

TEST_F(TutorialTest, WithTheControlsDoneTheWorldStartsInNoneWithTheNormalControls) {
    const auto parts = GameManagerCalls::CompiledInParts();
    EXPECT_NE(std::find(parts.begin(), parts.end(), "tutorial"), parts.end());
    skipTutorial = true;
    Launch();
    Frames(2);
    EXPECT_EQ(Manager()->tutorial, &Tut()) << "the game manager starts the dragon sequence";
    EXPECT_EQ(Now(), State::None);
    EXPECT_TRUE(NormalGameShown());
}

// The stick's step wants a push forward or to the right: back, left and small pushes are not it.
TEST_F(TutorialTest, MovementEndsOnlyOnAPushForwardOrToTheRight) {
    Launch();
    Frames(2);
    ASSERT_EQ(Now(), State::Movement);
    EXPECT_FALSE(Tut().screenSpaceCanvas->activeSelf()) << "the tutorial's layout from the start";
    EXPECT_TRUE(Tut().tutorialCanvas->activeSelf());
    EXPECT_TRUE(Tut().controlsDarkPanel->activeInHierarchy()) << "the rest of the screen dims";
    ASSERT_TRUE(Land());
    EXPECT_TRUE(Tut().controlsDarkPanel->activeInHierarchy()) << "still, once the land is built";
    const struct {
        float horizontal, vertical;
    } notYet[] = {{-1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, -1.0f}, {0.5f, 0.5f}};
    for (const auto& push : notYet) {
        engine::Input::SetAxis("Horizontal", push.horizontal);
        engine::Input::SetAxis("Vertical", push.vertical);
        Frames(3);
        EXPECT_EQ(Now(), State::Movement) << push.horizontal << ", " << push.vertical;
    }
    engine::Input::SetAxis("Vertical", 0.0f);
    engine::Input::SetAxis("Horizontal", 0.6f);
    Frames(2);
    EXPECT_EQ(Now(), State::Camera);
}

// The flag is written only when the dig ends the sequence; a step that freed the desktop
// pointer for its tap does not keep it from being captured once the world is gone.
TEST_F(TutorialTest, AQuitBeforeTheDigStartsTheSequenceAgainAtMovement) {
    Launch();
    Frames(2);
    HoldAxis("Vertical", 1.0f, 2);
    HoldAxis("Mouse X", 0.5f, 10);
    Tap("Jump");
    ASSERT_EQ(Now(), State::Menu);
    EXPECT_FALSE(engine::DesktopInput::captureAllowed()) << "a tap step: the pointer is free";
    session->Quit();
    session.reset();
    EXPECT_TRUE(engine::DesktopInput::captureAllowed());
    EXPECT_FALSE(Serialization::GetControlsTutorialComplete());
    Launch();
    Frames(2);
    EXPECT_EQ(Now(), State::Movement);
}

// The keyboard and mouse way, with the steps' edges: placing at the sky does nothing, and
// Complete lasts just over 3 s before it hands the normal controls back.
TEST_F(TutorialTest, KeyboardAndMouseCompleteTheControlsSequence) {
    Launch();
    ASSERT_TRUE(Land());
    KeyboardToPlaceBlock();
    engine::Camera& camera = *engine::Camera::main();
    Movement().playerLook.Face(Movement().transform(), camera.transform(), -90.0f, -80.0f);
    Tap("Place");
    EXPECT_EQ(Now(), State::PlaceBlock) << "nothing in reach: the step goes on";
    Movement().playerLook.Face(Movement().transform(), camera.transform(), -90.0f, 45.0f);
    Tap("Place");
    ASSERT_EQ(Now(), State::RemoveBlock);
    EXPECT_FALSE(Movement().controlsEnabled);
    Tap("Dig");
    ASSERT_EQ(Now(), State::Complete);
    EXPECT_TRUE(Serialization::GetControlsTutorialComplete());
    EXPECT_TRUE(Tut().completedTutorial->activeInHierarchy());
    const int frames = Until(State::None, 400);
    // 3 s of 1/60 s frames: the first frame past 3 s ends it.
    EXPECT_GE(frames, 180);
    EXPECT_LE(frames, 182);
    EXPECT_FALSE(Tut().completedTutorial->activeSelf());
    EXPECT_TRUE(NormalGameShown());
    EXPECT_NEAR(Movement().transform().eulerAngles().x, 0.0f, 0.5f) << "the view is level again";
}

// A finger on each lit control, the look pad dragged far enough to count as looking around.
TEST_F(TutorialTest, TouchCompletesTheControlsSequence) {
    Launch();
    ASSERT_TRUE(Land());
    Tutorial& tutorial = Tut();
    ASSERT_EQ(Now(), State::Movement);
    Finger(*tutorial.dPad, {0.0f, -120.0f}, 3); // up the screen: forward
    ASSERT_EQ(Now(), State::Camera);
    Finger(*tutorial.cameraPad, {20.0f, 0.0f}, 2);
    EXPECT_EQ(Now(), State::Camera) << "a small drag is not a look around";
    Finger(*tutorial.cameraPad, {300.0f, 0.0f}, 6);
    ASSERT_EQ(Now(), State::Jump);
    Finger(*tutorial.jumpButton);
    ASSERT_EQ(Now(), State::Menu);
    Finger(*tutorial.menuSelect);
    Frames(1);
    ASSERT_EQ(Now(), State::SelectMenuBlock);
    // The copy moves over the real palette button once the menu has been laid out.
    engine::ui::EventSystem::UpdateLayout();
    Frames(1);
    Finger(*tutorial.menuBlockSelect);
    Frames(1);
    ASSERT_EQ(Now(), State::SelectInventoryBlock);
    Finger(tutorial.quickBarButtonOne->gameObject());
    Frames(1);
    ASSERT_EQ(Now(), State::PlaceBlock);
    Finger(*tutorial.placeButton);
    ASSERT_EQ(Now(), State::RemoveBlock);
    Finger(*tutorial.digButton);
    ASSERT_EQ(Now(), State::Complete);
    ASSERT_GE(Until(State::None, 400), 0);
    EXPECT_TRUE(NormalGameShown());
}

// Started by the offer, after the box in the way is gone: the dragon comes, love fills the bar
// in 2 s, and the ride button really mounts it.
TEST_F(TutorialTest, TheDragonSequenceWaitsForTheScreensAndEndsWithThePlayerRiding) {
    controlsTutorialDone = true;
    Launch();
    ASSERT_TRUE(Land());
    ASSERT_EQ(Now(), State::None);
    RuMessageBox::Show("box", "in the way", RuMsgBoxType::OK, nullptr);
    Frames(1);
    Manager()->StartDragonTutorial();
    Frames(30);
    EXPECT_EQ(Now(), State::None) << "not over a box";
    ASSERT_TRUE(ScriptedInput::PressObject("Ok"));
    ASSERT_GE(Until(State::SelectDragon, 60), 0);
    InventoryController& inventory = *InventoryController::Instance();
    EXPECT_TRUE(inventory.IsOpen());
    EXPECT_TRUE(Tut().dragonToggle->isOn()) << "the menu is open on the creature tab";

    ASSERT_TRUE(ScriptedInput::PressObject("TutorialDragon"));
    Frames(1);
    ASSERT_EQ(Now(), State::Happiness);
    EXPECT_FALSE(inventory.IsOpen());
    RuAIController* dragon = Tut().tutorialDragon();
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->creature->Type, Creature::CreatureType::SpyroDragon);
    EXPECT_LT(glm::distance(dragon->transform().position(), Movement().transform().position()),
              6.0f);
    // Another dragon wandering up nearer must not take the love and the ride away.
    RuAIController* nearer =
        Manager()->creatureManager->GetCreature(Creature::CreatureType::BananaDragon);
    ASSERT_NE(nearer, nullptr);
    const glm::vec3 between =
        glm::mix(Movement().transform().position(), dragon->transform().position(), 0.4f);
    nearer->transform().SetPosition(between);
    engine::Physics::SyncTransforms();
    Frames(3);
    EXPECT_EQ(Manager()->GetTargetPony(), dragon) << "in view and in reach: the panel's target";
    EXPECT_FALSE(Tut().worldSpaceCanvas->activeSelf())
        << "the floating meter waits: the step's bar";

    ASSERT_TRUE(ScriptedInput::PressObject("TutorialLove"));
    Frames(1);
    ASSERT_EQ(Now(), State::HappinessBar);
    EXPECT_GT(dragon->creature->Happiness(), 0.99f) << "full, less what a frame loses";
    auto* bar = Tut().loveButton->GetComponentInChildren<AIHappiness>(true);
    ASSERT_NE(bar, nullptr);
    Frames(60);
    EXPECT_NEAR(bar->fillBar->fillAmount, 0.5f, 0.02f);
    const int frames = Until(State::Ride, 200);
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    EXPECT_FLOAT_EQ(bar->fillBar->fillAmount, 1.0f);

    ASSERT_TRUE(ScriptedInput::PressObject("TutorialRide"));
    EXPECT_TRUE(Movement().mounted);
    Frames(1);
    EXPECT_EQ(Now(), State::Complete);
    EXPECT_TRUE(Serialization::GetDragonTutorialComplete());
    ASSERT_GE(Until(State::None, 400), 0);
    EXPECT_TRUE(Movement().mounted) << "still riding in the normal game";
    EXPECT_TRUE(NormalGameShown());
}
