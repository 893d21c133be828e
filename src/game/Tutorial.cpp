/*
 * Runs a guided lesson as a state machine of two chains of steps that both end in Complete and
 * then None. EnterState clears the per-step signals and calls the state's Enter method, which
 * shows one control and arranges the dimming. Update then polls the current state through
 * CheckState until its step is done, and AdvanceState enters the successor. Steps that wait for a
 * tap end through changeState: a press action raises it and a later CheckState acts on it. The
 * steps change the normal game's canvases, dim panels, sibling order and player controls as they
 * go, and EnterNone hands the normal game back.
 */
#include "game/Tutorial.h"

#include "creatures/AIHappiness.h"
#include "creatures/Creature.h"
#include "creatures/CreatureManager.h"
#include "creatures/PonyMenu.h"
#include "creatures/RuAIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchLayer.h"
#include "engine/input/TouchLookPad.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "inventory/InventoryController.h"
#include "persistence/Serialization.h"
#include "player/PlayerController.h"
#include "player/PlayerRig.h"
#include "player/RuFirstPersonController.h"
#include "player/RuInputController.h"
#include "world/BlockObj.h"

#include <cmath>

using State = Tutorial::TutorialStates;

namespace {

constexpr std::string_view kLog = "tutorial";
// Far enough past its parent's edges that a dim panel put under a small widget still covers
// the whole screen.
constexpr float kDimReach = 5000.0f;

// Scene objects may be left unset, so a null object is skipped here and the Enter methods can list
// what they show without testing each one.
void Show(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Siblings are drawn in order, so the first lies under the others. Finished controls are sent here
// to get them out from on top of the next step's.
void ToFirstSibling(engine::GameObject* object) {
    if (object)
        object->transform().SetAsFirstSibling();
}

void ToLastSibling(engine::GameObject* object) {
    if (object)
        object->transform().SetAsLastSibling();
}

// Puts the dim panel under `parent` at `index`, still covering the screen: what is drawn after
// it there stays lit.
void DimUnder(engine::GameObject* panel, engine::GameObject* parent, int index) {
    if (!panel || !parent)
        return;
    // The parent is set before the index, because the index counts places among the new parent's
    // children.
    panel->transform().SetParent(&parent->transform(), false);
    panel->transform().SetSiblingIndex(index);
    if (auto* rect = panel->GetComponent<engine::ui::RectTransform>())
        rect->Stretch(glm::vec4(-kDimReach));
}

// Listeners are added once, in Start, and stay for the whole life of the screen. That is why each
// press action tests for its own state before doing anything.
void OnPress(engine::GameObject* object, std::function<void()> action) {
    if (!object)
        return;
    if (auto* button = object->GetComponentInChildren<engine::ui::Button>(true))
        button->onClick.AddListener(std::move(action));
}

} // namespace

// Lifecycle ----------------------------------------------------------------------------------

void Tutorial::Start() {
    tutorialState = Serialization::GetControlsTutorialComplete() ? State::None : State::Movement;
    // The global player's input controller comes first, then the one on the player object. With
    // neither, RayHits is always false and the place and dig steps cannot end.
    if (PlayerController::PlayerCont)
        inputController = PlayerController::PlayerCont->GetInputController();
    if (!inputController && player)
        inputController = player->GetComponent<RuInputController>();
    mainCamera = engine::Camera::main();
    Show(blockHolder, false);
    OnPress(menuSelect, [this] { MenuPressed(); });
    OnPress(menuBlockSelect, [this] { MenuBlockPressed(); });
    OnPress(dragonSelection, [this] { DragonPressed(); });
    OnPress(loveButton, [this] { LovePressed(); });
    OnPress(rideButton, [this] { RidePressed(); });
    // The new value is ignored: a change in either direction counts as the tap, but only while the
    // slot step is running.
    if (quickBarButtonOne)
        quickBarButtonOne->onValueChanged.AddListener([this](bool) {
            if (tutorialState == State::SelectInventoryBlock)
                changeState = true;
        });
    // A completed tutorial still enters None, since EnterNone is what shows the normal controls
    // and canvases and hides the tutorial's.
    if (tutorialState != State::None)
        StartTutorial(tutorialState);
    else
        EnterState(tutorialState);
}

void Tutorial::OnDestroy() {
    // Leaving the world mid-sequence must not leave the desktop pointer barred elsewhere.
    engine::DesktopInput::SetCaptureAllowed(true);
}

// The look sums are updated before CheckState, so that CheckLook already counts this frame's
// movement.
void Tutorial::Update() {
    const float dt = engine::Time::deltaTime();
    lookMovedX_ += engine::Input::GetAxis("Mouse X");
    lookMovedY_ += engine::Input::GetAxis("Mouse Y");
    // The floating meter shows itself again for every target; while the tutorial hides the
    // world's canvas it stays hidden (the game manager has run before this in the frame).
    if (worldCanvasHidden_ && worldSpaceCanvas)
        worldSpaceCanvas->SetActive(false);
    // This is done ahead of CheckState, which sets the flag through CheckPlace. A flag raised in
    // one Update is therefore acted on only in the next.
    if (removePlaceNextFrame_) {
        removePlaceNextFrame_ = false;
        RemoveAxisConfiguration("Place");
    }
    CheckState(dt);
}

// Complete still counts as running, so the answer turns false only once the completed panel has
// gone and None is entered.
bool Tutorial::Running() const {
    return tutorialState != State::None && tutorialState != State::Start;
}

// Interfaces ---------------------------------------------------------------------------------

void Tutorial::StartTutorial(TutorialStates s) {
    tutorialState = s;
    Show(playerControls, false);
    Show(screenSpaceCanvas, false);
    ShowWorldCanvas(false);
    Show(tutorialPlayerControls, true);
    Show(tutorialCanvas, true);
    if (InventoryController* controller = Inventory())
        controller->isTutorial = true;
    engine::log::Info(kLog, "the {} sequence starts",
                      s == State::SelectDragon ? "dragon" : "controls");
    // Entering comes last, because the entry action may show again some of what was just hidden.
    // Done the other way round, the hiding above would undo the step's own set-up.
    EnterState(s);
}

// Signals left from the previous state are cleared before the entry action runs. Without this, a
// press or look movement made earlier could end the new step at once.
void Tutorial::EnterState(TutorialStates s) {
    tutorialState = s;
    changeState = false;
    lookMovedX_ = lookMovedY_ = 0.0f;
    cameraStartAxisX = cameraStartAxisY = 0.0f;
    cameraTouch = false;
    engine::log::Info(kLog, "state {} entered", StateName(s));
    // Steps that wait for a tap on a button need the desktop pointer free to click it.
    const bool tapStep = s == State::Menu || s == State::SelectMenuBlock ||
                         s == State::SelectInventoryBlock || s == State::SelectDragon ||
                         s == State::Happiness || s == State::HappinessBar || s == State::Ride ||
                         s == State::Complete;
    // Set afresh on every entry, so leaving a tap step needs no undo of its own: entering
    // Movement, Camera, Jump, PlaceBlock, RemoveBlock or None allows capture again.
    engine::DesktopInput::SetCaptureAllowed(!tapStep);
    switch (s) {
    case State::Start:
        break;
    case State::None:
        EnterNone();
        break;
    case State::Complete:
        EnterComplete();
        break;
    case State::Movement:
        EnterMovement();
        break;
    case State::Camera:
        EnterCamera();
        break;
    case State::Jump:
        EnterJump();
        break;
    case State::Menu:
        EnterMenu();
        break;
    case State::SelectMenuBlock:
        EnterSelectMenuBlock();
        break;
    case State::SelectInventoryBlock:
        EnterSelectInventoryBlock();
        break;
    case State::PlaceBlock:
        EnterPlaceBlock();
        break;
    case State::RemoveBlock:
        EnterRemoveBlock();
        break;
    case State::SelectDragon:
        EnterSelectDragon();
        break;
    case State::Happiness:
        EnterHappiness();
        break;
    case State::HappinessBar:
        EnterHappinessBar();
        break;
    case State::Ride:
        EnterRide();
        break;
    }
}

// Successor answers None both for a state with nothing after it and for the end of a sequence.
// Only the second, reached from Complete, is a real move; advancing from Start or None does
// nothing.
void Tutorial::AdvanceState(TutorialStates s) {
    const State next = Successor(s);
    if (next != State::None || s == State::Complete)
        EnterState(next);
}

// The order of the steps is kept here alone. Movement to RemoveBlock is one chain and SelectDragon
// to Ride the other, and both lead to Complete. A new state also needs its case in EnterState,
// CheckState and StateName.
Tutorial::TutorialStates Tutorial::Successor(TutorialStates s) {
    switch (s) {
    case State::Complete:
        return State::None;
    case State::Movement:
        return State::Camera;
    case State::Camera:
        return State::Jump;
    case State::Jump:
        return State::Menu;
    case State::Menu:
        return State::SelectMenuBlock;
    case State::SelectMenuBlock:
        return State::SelectInventoryBlock;
    case State::SelectInventoryBlock:
        return State::PlaceBlock;
    case State::PlaceBlock:
        return State::RemoveBlock;
    case State::RemoveBlock:
        return State::Complete;
    case State::SelectDragon:
        return State::Happiness;
    case State::Happiness:
        return State::HappinessBar;
    case State::HappinessBar:
        return State::Ride;
    case State::Ride:
        return State::Complete;
    case State::Start:
    case State::None:
        break;
    }
    return State::None;
}

std::string_view Tutorial::StateName(TutorialStates s) {
    switch (s) {
    case State::Start:
        return "Start";
    case State::None:
        return "None";
    case State::Complete:
        return "Complete";
    case State::Movement:
        return "Movement";
    case State::Camera:
        return "Camera";
    case State::Jump:
        return "Jump";
    case State::Menu:
        return "Menu";
    case State::SelectMenuBlock:
        return "SelectMenuBlock";
    case State::SelectInventoryBlock:
        return "SelectInventoryBlock";
    case State::PlaceBlock:
        return "PlaceBlock";
    case State::RemoveBlock:
        return "RemoveBlock";
    case State::SelectDragon:
        return "SelectDragon";
    case State::Happiness:
        return "Happiness";
    case State::HappinessBar:
        return "HappinessBar";
    case State::Ride:
        return "Ride";
    }
    // Reached only by a value outside the enum, since every named state returns above.
    return "?";
}

// The walk goes on below an object it has just deactivated, so nested tagged objects are switched
// off too. Untagged objects keep their own active flag, which leaves the control itself usable
// while its hints vanish.
void Tutorial::HideTutorialGraphics(engine::GameObject* o) {
    if (!o)
        return;
    if (o->CompareTag(graphicsTag))
        o->SetActive(false);
    for (const auto& child : o->children())
        HideTutorialGraphics(child.get());
}

// Entry actions ------------------------------------------------------------------------------

void Tutorial::EnterNone() {
    // Releases the preference PlaceTutorialDragon set. The weak reference gives null if the dragon
    // has been destroyed or was never placed, as in the controls sequence, and then there is
    // nothing to release through it.
    if (RuAIController* dragon = tutorialDragon(); dragon && dragon->gameManager)
        dragon->gameManager->PreferTarget(nullptr);
    Show(playerControls, true);
    Show(screenSpaceCanvas, true);
    ShowWorldCanvas(true);
    Show(blockHolder, true);
    Show(tutorialPlayerControls, false);
    Show(tutorialCanvas, false);
    // What the steps hid of the normal game comes back with it.
    Show(quickBar, true);
    Show(inventory, true);
    if (quickBarButtonOne)
        Show(&quickBarButtonOne->gameObject(), true);
    if (InventoryController* controller = Inventory())
        controller->isTutorial = false;
    SetPlayerControls(true);
}

void Tutorial::EnterComplete() {
    // EnterPlaceBlock put this canvas beneath its siblings, so it is raised again here for the
    // completed panel to be drawn over them.
    ToLastSibling(tutorialCanvas);
    Show(completedTutorial, true);
    Show(controlsDarkPanel, false);
    Show(inventoryDarkPanel, false);
}

void Tutorial::EnterMovement() {
    Show(touchControlsPanel, true);
    Show(dPad, true);
    // The steps use one dim panel at a time: controlsDarkPanel for those on the movement and
    // action controls, inventoryDarkPanel for those on the menu and quick bar. Each entry that
    // shows one hides the other, and EnterComplete hides both.
    Show(controlsDarkPanel, true);
    Show(inventoryDarkPanel, false);
    // The normal game's quick bar waits for the Menu step.
    Show(quickBar, false);
}

void Tutorial::EnterCamera() {
    Show(cameraPad, true);
    Show(controlsDarkPanel, true);
    Show(inventoryDarkPanel, false);
}

void Tutorial::EnterJump() {
    Show(jumpButton, true);
    Show(controlsDarkPanel, true);
    Show(inventoryDarkPanel, false);
}

void Tutorial::EnterMenu() {
    Show(quickBar, true);
    Show(inventory, true);
    Show(menuSelect, true);
    Show(controlsDarkPanel, false);
    Show(inventoryDarkPanel, true);
}

void Tutorial::EnterSelectMenuBlock() {
    Show(menuBlockSelect, true);
    Show(quickBar, true);
    Show(inventory, true);
    Show(screenSpaceCanvas, false);
    Show(controlsDarkPanel, false);
    Show(inventoryDarkPanel, true);
    if (InventoryController* controller = Inventory(); controller && menuBlockSelect)
        controller->GetBlockRender(*menuBlockSelect, 0);
}

void Tutorial::EnterSelectInventoryBlock() {
    Show(inventoryBlockSelect, true);
    Show(controlsDarkPanel, false);
    Show(playerControls, false);
    Show(inventoryDarkPanel, true);
    // The Part toggles here: the menu opened at the Menu step closes. One already closed stays
    // closed.
    if (InventoryController* controller = Inventory(); controller && controller->IsOpen())
        controller->ToggleInventory();
    // The copy of the palette button goes with the menu it stood on.
    Show(menuBlockSelect, false);
    // The quick bar is raised first, then the dim panel becomes its first child. The panel thus
    // covers what is drawn before the bar, while the bar's slots, drawn after the panel, stay lit.
    // CheckState sends the bar back down when the slot is chosen.
    ToLastSibling(quickBar);
    DimUnder(inventoryDarkPanel, quickBar, 0);
    if (quickBarButtonOne) {
        Show(&quickBarButtonOne->gameObject(), true);
        // The slot is on already (the block just went into it): off, so that a tap is a change.
        quickBarButtonOne->SetIsOnWithoutNotify(false);
        // Must agree with the toggle just switched off. CheckState looks for a change from off to
        // on, and a stale true here would hide a selection made before its next look.
        quickBarOneWasOn_ = false;
    }
    ToLastSibling(inventoryBlockSelect);
    Show(menuSelect, false);
}

void Tutorial::EnterPlaceBlock() {
    Show(inventory, false);
    Show(placeButton, true);
    Show(controlsDarkPanel, true);
    Show(inventoryDarkPanel, false);
    ToFirstSibling(tutorialCanvas);
    Show(blockHolder, true);
    // Saved before StandPlayer moves the player; the other order would save the tutorial's spot
    // instead. CheckDig puts the player back.
    SavePlayer();
    StandPlayer(placeX, placeZ, placeFallbackY, placeYaw, placePitch);
    SetPlayerControls(false);
}

void Tutorial::EnterRemoveBlock() {
    Show(digButton, true);
    Show(controlsDarkPanel, true);
    Show(inventoryDarkPanel, false);
    Show(placeButton, false);
    Show(jumpButton, false);
    Show(quickBar, false);
}

void Tutorial::EnterSelectDragon() {
    Show(dragonSelection, true);
    Show(quickBar, true);
    Show(inventory, true);
    Show(screenSpaceCanvas, false);
    Show(dPad, false);
    Show(controlsDarkPanel, false);
    Show(inventoryDarkPanel, true);
    // The panel takes the highlighted entry's own index. Coming from another parent, with the
    // entry at index 3, it lands at 3 and pushes the entry to 4, so the entry is drawn over the
    // dimming and the siblings before it are covered.
    if (dragonSelection && dragonSelection->parent())
        DimUnder(inventoryDarkPanel, dragonSelection->parent(),
                 dragonSelection->transform().GetSiblingIndex());
    OpenMenuOn(true);
    SetPlayerControls(false);
    if (InventoryController* controller = Inventory();
        controller && dragonSelection && dragonSelection->parent())
        controller->GetCreatureRender(Creature::CreatureType::SpyroDragon,
                                      *dragonSelection->parent(), *dragonSelection);
}

void Tutorial::EnterHappiness() {
    SavePlayer();
    // The player is stood and turned before the dragon is placed, because PlaceTutorialDragon
    // works out the dragon's spot from the player's position and facing.
    StandPlayer(happinessX, happinessZ, happinessFallbackY, happinessYaw, 0.0f);
    PlaceTutorialDragon();
    Show(quickBar, false);
    Show(inventory, false);
    Show(screenSpaceCanvas, false);
    ShowWorldCanvas(false);
    Show(dPad, false);
    Show(controlsDarkPanel, true);
    Show(inventoryDarkPanel, false);
    Show(loveButton, true);
    SetPlayerControls(false);
}

void Tutorial::EnterHappinessBar() {
    // The love button's object is left showing, since the bar that CheckHappinessBar fills is
    // looked up among its children.
    Show(happiness, true);
}

void Tutorial::EnterRide() {
    Show(rideButton, true);
}

// End events ---------------------------------------------------------------------------------

void Tutorial::CheckState(float dt) {
    switch (tutorialState) {
    case State::Movement:
        CheckMovement();
        break;
    case State::Camera:
        CheckLook();
        break;
    case State::Jump:
        CheckJump();
        break;
    case State::Menu:
        // The keyboard's and the controller's menu button count as a tap on the highlighted one.
        if (engine::Input::GetButtonDown("Inventory"))
            MenuPressed();
        CheckPressEnded();
        break;
    case State::SelectInventoryBlock:
        // Key 1 selects the slot without the toggle's change actions.
        if (quickBarButtonOne && quickBarButtonOne->isOn() && !quickBarOneWasOn_)
            changeState = true;
        // Remembered on every frame of the step, so that the test above fires on the change to on
        // and not merely on the slot being on.
        if (quickBarButtonOne)
            quickBarOneWasOn_ = quickBarButtonOne->isOn();
        // Runs once for either way of choosing the slot, because CheckPressEnded below leaves the
        // state in the same pass.
        if (changeState) {
            HideTutorialGraphics(inventoryBlockSelect);
            ToFirstSibling(menuBlockSelect);
            ToFirstSibling(quickBar);
        }
        CheckPressEnded();
        break;
    case State::PlaceBlock:
        CheckPlace();
        break;
    case State::RemoveBlock:
        CheckDig();
        break;
    case State::Complete:
        CheckComplete(dt);
        break;
    case State::HappinessBar:
        CheckHappinessBar(dt);
        break;
    case State::Ride:
        if (changeState)
            EndRide();
        break;
    case State::SelectMenuBlock:
    case State::SelectDragon:
    case State::Happiness:
        CheckPressEnded();
        break;
    case State::Start:
    case State::None:
        break;
    }
}

// Press actions only raise the flag and the state changes here, so a button's callback never
// enters the next state while it is still running.
void Tutorial::CheckPressEnded() {
    if (!changeState)
        return;
    changeState = false;
    AdvanceState(tutorialState);
}

// The step waits while both axes are at or below 0.5. A stick at (0.6, 0) ends it, while (0.5,
// 0.5) and (-1, 0) do not.
void Tutorial::CheckMovement() {
    // Forward or right only: a stick pushed back or left is not yet the step.
    if (engine::Input::GetAxis("Horizontal") <= stickThreshold &&
        engine::Input::GetAxis("Vertical") <= stickThreshold)
        return;
    HideTutorialGraphics(dPad);
    RemoveAxisConfiguration("Horizontal");
    RemoveAxisConfiguration("Vertical");
    ToFirstSibling(dPad);
    Show(dPad, false);
    AdvanceState(State::Movement);
}

// The look axes are per-frame deltas, so the gesture is measured on what they added up to since
// the state began (a captured mouse, a controller's stick) or since the finger went down.
void Tutorial::CheckLook() {
    auto* pad = cameraPad ? cameraPad->GetComponentInChildren<engine::TouchLookPad>() : nullptr;
    const bool touching = pad && pad->held();
    // The first frame of a touch only takes the present sums as the new zero, so movement from
    // before the finger went down does not count. If the sum stands at 3 then, the gesture needs
    // it to pass 7 or fall below -1 on that axis.
    if (touching && !cameraTouch) {
        cameraStartAxisX = lookMovedX_;
        cameraStartAxisY = lookMovedY_;
        cameraTouch = true;
        return;
    }
    // Either axis will do, in either direction, but it is the net movement that counts: 3 units
    // right and 3 back left add up to nothing.
    if (std::abs(lookMovedX_ - cameraStartAxisX) > lookThreshold ||
        std::abs(lookMovedY_ - cameraStartAxisY) > lookThreshold) {
        HideTutorialGraphics(cameraPad);
        RemoveAxisConfiguration("Mouse X");
        RemoveAxisConfiguration("Mouse Y");
        ToFirstSibling(cameraPad);
        // The controls stay disabled from here until CheckDig enables them. The Jump step still
        // works, because CheckJump reads the button itself and does not wait for the player to
        // leave the ground.
        SetPlayerControls(false);
        AdvanceState(State::Camera);
        return;
    }
    // Lets the next touch take a new zero. The old start values are kept, so without a finger the
    // movement is measured from where the last touch began, or from the start of the state if
    // there was none.
    if (!touching)
        cameraTouch = false;
}

void Tutorial::CheckJump() {
    if (!PressedNow(jumpButton, "Jump"))
        return;
    HideTutorialGraphics(jumpButton);
    ToFirstSibling(jumpButton);
    Show(jumpButton, false);
    RemoveAxisConfiguration("Jump");
    AdvanceState(State::Jump);
}

void Tutorial::CheckPlace() {
    // The press is tested first, so the ray is cast only on a frame with a press. A press aimed at
    // nothing in reach leaves the step waiting for another.
    if (!PressedNow(placeButton, "Place") || !RayHits(true))
        return;
    HideTutorialGraphics(placeButton);
    ToFirstSibling(placeButton);
    // The press of this frame still places the block; the name goes in the next.
    removePlaceNextFrame_ = true;
    AdvanceState(State::PlaceBlock);
}

void Tutorial::CheckDig() {
    if (!PressedNow(digButton, "Dig") || !RayHits(false))
        return;
    HideTutorialGraphics(digButton);
    ToFirstSibling(digButton);
    Show(digButton, false);
    // The last of the tutorial's own controls: the completed panel shows over the world alone.
    Show(cameraPad, false);
    // Completion is recorded before the completed panel is entered, so leaving the world while the
    // panel shows does not bring the sequence back at the next start.
    Serialization::SetControlsTutorialComplete(true);
    SetPlayerControls(true);
    RestorePlayer();
    engine::log::Info(kLog, "the controls sequence is completed");
    AdvanceState(State::RemoveBlock);
}

void Tutorial::CheckComplete(float dt) {
    timer += dt;
    if (timer <= completeSeconds)
        return;
    Show(completedTutorial, false);
    // SavePlayer keeps the position but not the view, so the direction the steps turned the player
    // to is replaced here by a level look at yaw 0.
    if (RuFirstPersonController* movement = Movement(); movement && mainCamera)
        movement->playerLook.Face(movement->transform(), mainCamera->transform(), 0.0f, 0.0f);
    timer = 0.0f;
    AdvanceState(State::Complete);
}

void Tutorial::CheckHappinessBar(float dt) {
    timer += dt;
    if (loveButton)
        if (auto* bar = loveButton->GetComponentInChildren<AIHappiness>(true))
            bar->SetHappiness(timer * happinessBarRate);
    if (timer <= happinessBarSeconds)
        return;
    Show(loveButton, false);
    Show(happiness, false);
    AdvanceState(State::HappinessBar);
}

// Ride ends here and not in CheckPressEnded, because it must also record the dragon sequence as
// completed and return the player to the position EnterHappiness saved.
void Tutorial::EndRide() {
    changeState = false;
    AdvanceState(State::Ride);
    Serialization::SetDragonTutorialComplete(true);
    RestorePlayer();
    engine::log::Info(kLog, "the dragon sequence is completed");
}

// Press actions ------------------------------------------------------------------------------

void Tutorial::MenuPressed() {
    // The changeState test turns away a second press that arrives before CheckState has moved on.
    // This matters here because the menu is opened by this action.
    if (tutorialState != State::Menu || changeState)
        return;
    HideTutorialGraphics(menuSelect);
    // The dim panel climbs to its grandparent and becomes the third child there, so whatever sits
    // at index 3 or later is drawn over it. Both levels are tested, since either may be missing.
    if (inventoryDarkPanel && inventoryDarkPanel->parent() &&
        inventoryDarkPanel->parent()->parent())
        DimUnder(inventoryDarkPanel, inventoryDarkPanel->parent()->parent(), 2);
    ToFirstSibling(quickBar);
    // Hidden while the menu is open; EnterSelectInventoryBlock shows it again when it becomes the
    // control to tap.
    if (quickBarButtonOne)
        Show(&quickBarButtonOne->gameObject(), false);
    OpenMenuOn(false);
    // The open menu covers the real button in the normal game; the copy goes with it.
    Show(menuSelect, false);
    changeState = true;
}

void Tutorial::MenuBlockPressed() {
    if (tutorialState != State::SelectMenuBlock || changeState)
        return;
    HideTutorialGraphics(menuBlockSelect);
    ToFirstSibling(menuBlockSelect);
    // The copy does what the palette button under it does: its block goes into the first slot.
    if (InventoryController* controller = Inventory(); controller && !controller->blockObjs.empty())
        controller->SetSelectionButton(controller->blockObjs.front(), 0);
    // Raised even when the controller is missing or has no blocks, so the sequence goes on without
    // filling the slot.
    changeState = true;
}

void Tutorial::DragonPressed() {
    if (tutorialState != State::SelectDragon || changeState)
        return;
    HideTutorialGraphics(dragonSelection);
    ToFirstSibling(dragonSelection);
    // ToggleInventory flips the menu, so it is called only when the menu is open; otherwise this
    // would open it.
    if (InventoryController* controller = Inventory(); controller && controller->IsOpen())
        controller->ToggleInventory();
    Show(dragonSelection, false);
    changeState = true;
}

void Tutorial::LovePressed() {
    if (tutorialState != State::Happiness || changeState)
        return;
    HideTutorialGraphics(loveButton);
    // The face and its button go; the bar under them stays to fill.
    if (loveButton)
        for (engine::ui::Button* button :
             loveButton->GetComponentsInChildren<engine::ui::Button>(true)) {
            if (auto* face = button->gameObject().GetComponent<engine::ui::Image>())
                engine::Destroy(face);
            engine::Destroy(button);
        }
    // With no living dragon the happiness is left alone, yet the step still ends and the bar is
    // still played.
    if (RuAIController* dragon = tutorialDragon(); dragon && dragon->creature) {
        dragon->creature->SetHappiness(1.0f);
        engine::log::Info(kLog, "love given to {}: happiness 1",
                          dragon->creature->CreatureName.value_or("?"));
    }
    changeState = true;
}

void Tutorial::RidePressed() {
    if (tutorialState != State::Ride || changeState)
        return;
    if (ponyMenu)
        ponyMenu->MountPony();
    // Whether the mount worked is read from the player's movement afterwards. If it did not,
    // changeState stays false and the button stays up, so the player can press again.
    const RuFirstPersonController* movement = Movement();
    if (!movement || !movement->mounted) {
        engine::log::Warning(kLog, "ride pressed, but there is no dragon to ride in reach");
        return;
    }
    HideTutorialGraphics(rideButton);
    // Riding, the button has done its work: the completed panel must not show it.
    Show(rideButton, false);
    SetPlayerControls(true);
    changeState = true;
}

// Helpers ------------------------------------------------------------------------------------

void Tutorial::OpenMenuOn(bool creatureTab) {
    InventoryController* controller = Inventory();
    if (!controller)
        return;
    if (!controller->IsOpen())
        controller->ToggleInventory();
    // The tab is chosen after the menu has been opened, whether it was opened here or before.
    if (creatureTab && dragonToggle)
        dragonToggle->SetIsOn(true);
}

void Tutorial::ShowWorldCanvas(bool shown) {
    // The wish is remembered as well as applied, so that Update can hide the canvas again each
    // frame after others have shown it.
    worldCanvasHidden_ = !shown;
    Show(worldSpaceCanvas, shown);
}

void Tutorial::SetPlayerControls(bool enabled) {
    if (RuFirstPersonController* movement = Movement())
        movement->controlsEnabled = enabled;
}

// The component on the player object wins over the global instance. The result can still be null,
// and callers must test it.
RuFirstPersonController* Tutorial::Movement() const {
    if (player)
        if (auto* movement = player->GetComponent<RuFirstPersonController>())
            return movement;
    return RuFirstPersonController::Instance;
}

// Looks on the scene's inventory object first and then at the global instance; as with Movement,
// callers must allow for null.
InventoryController* Tutorial::Inventory() const {
    if (inventory)
        if (auto* controller = inventory->GetComponent<InventoryController>())
            return controller;
    return InventoryController::Instance();
}

// There is one saved position for both sequences, so a second save overwrites the first. Each save
// must be followed by its RestorePlayer before the next.
void Tutorial::SavePlayer() {
    if (player)
        playerTransform = player->transform().position();
}

void Tutorial::RestorePlayer() {
    if (player)
        player->transform().SetPosition(playerTransform);
}

void Tutorial::StandPlayer(float x, float z, float fallbackY, float yaw, float pitch) {
    RuFirstPersonController* movement = Movement();
    if (!player)
        return;
    // The terrain's noise and the start area decide the height: look for the ground there.
    float y = fallbackY;
    // The ray starts at height 80 and runs 90 down, so ground is found between heights 80 and -10.
    // Beyond that the fallback height is used.
    const glm::vec3 from{x, 80.0f, z};
    bool found = false;
    for (const engine::RayHit& hit : engine::Physics::RaycastAll(from, {0.0f, -1.0f, 0.0f}, 90.0f,
                                                                 engine::Layers::kAll, true)) {
        const engine::GameObject* object = hit.gameObject();
        // The player's own body and creatures are passed over, or the player could be stood on top
        // of itself or of a dragon. The first hit left is taken, which relies on the hits coming
        // nearest first.
        if (!object || object->transform().IsChildOf(player->transform()) ||
            object->GetComponentInParent<RuAIController>())
            continue;
        // The feet stand on the hit; the position is that far above the feet.
        y = hit.point.y + PlayerRig::capsuleHeight * 0.5f - PlayerRig::capsuleCentreY + 0.02f;
        found = true;
        break;
    }
    if (!found)
        engine::log::Warning(kLog, "no ground found at ({}, {}); the player stands at height {}", x,
                             z, fallbackY);
    player->transform().SetPosition({x, y, z});
    if (movement && mainCamera)
        movement->playerLook.Face(player->transform(), mainCamera->transform(), yaw, pitch);
    // The player was moved directly, so physics is brought up to date before later ray casts in
    // the same frame depend on the new position.
    engine::Physics::SyncTransforms();
    engine::log::Info(kLog, "the player stands at ({:.2f}, {:.2f}, {:.2f})", x, y, z);
}

// The flying starter comes to the player; wherever it landed, it then stands in front, in view
// and in reach, so that it is the creature panel's target.
void Tutorial::PlaceTutorialDragon() {
    if (!creatureManager || !player)
        return;
    creatureManager->PlaceCreature(player->transform(), Creature::CreatureType::SpyroDragon);
    RuAIController* dragon = creatureManager->GetCreature(Creature::CreatureType::SpyroDragon);
    // The creature's type is checked as well as its presence, so a different creature is neither
    // moved nor made the preferred target.
    if (!dragon || !dragon->creature ||
        dragon->creature->Type != Creature::CreatureType::SpyroDragon) {
        engine::log::Warning(kLog, "no SpyroDragon to place");
        return;
    }
    const engine::Transform& body = player->transform();
    // The facing is flattened so that the dragon is set at the player's own height. A facing
    // straight up or down leaves almost no length to normalize, and +z is used instead. With the
    // player at (0, y, 9) facing +z, the dragon goes to (0, y, 13).
    glm::vec3 ahead = body.forward();
    ahead.y = 0.0f;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0.0f, 0.0f, 1.0f);
    dragon->transform().SetPosition(body.position() + ahead * dragonAhead);
    engine::Physics::SyncTransforms();
    // Held weakly: the dragon belongs to the world, and later steps get null from tutorialDragon()
    // once it is destroyed.
    tutorialDragon_ = dragon;
    // Another creature may stand nearer; the steps' love and ride are for this one.
    if (dragon->gameManager)
        dragon->gameManager->PreferTarget(dragon);
    const glm::vec3 at = dragon->transform().position();
    engine::log::Info(kLog, "{} placed in front of the player at ({:.1f}, {:.1f}, {:.1f})",
                      dragon->creature->CreatureName.value_or("?"), at.x, at.y, at.z);
}

// Acts only on the touch layer carried by the tutorial's own controls, and does nothing if that
// object or its layer is missing.
void Tutorial::RemoveAxisConfiguration(std::string_view name) {
    if (!tutorialPlayerControls)
        return;
    if (auto* layer = tutorialPlayerControls->GetComponent<engine::TouchLayer>())
        layer->RemoveAxisConfiguration(name);
}

// A button hidden itself or through a parent never counts as pressed. The TouchButton must sit on
// the object given, as children are not searched, unlike in OnPress.
bool Tutorial::TouchPressed(engine::GameObject* button) const {
    if (!button || !button->activeInHierarchy())
        return false;
    auto* touch = button->GetComponent<engine::TouchButton>();
    return touch && touch->pressed();
}

// The Part's touch rule, and the named input from every other device.
bool Tutorial::PressedNow(engine::GameObject* button, std::string_view input) const {
    return TouchPressed(button) || engine::Input::GetButtonDown(input);
}

bool Tutorial::RayHits(bool placing) const {
    if (!inputController)
        return false;
    const RuFirstPersonController* movement = Movement();
    // The reach comes from the player's own place or dig distance, so a step accepts only a target
    // within that distance. Without a movement component it is 8.
    const int reach = !movement ? 8
                      : placing ? movement->BlockPlaceDistance()
                                : movement->BlockDigDistance();
    engine::RayHit hit;
    // Only whether something was hit matters; the hit itself is dropped, and placing or digging
    // the block is left to the normal game.
    return inputController->RaycastForwardWithoutSelf(static_cast<float>(reach), hit, placing);
}
