/*
 * Builds the tutorial's overlay and hands its pieces to a Tutorial component as pointers. Build
 * makes the canvas and the component, lets Connect copy in the references from outside, and then
 * runs one builder per group of steps. Each builder hangs widgets under the canvas, switches the
 * step's pieces off and stores them in the component, which shows them later. Connect has to run
 * before SlotHint, because the quick bar it finds is the parent of that hint. Sources may be
 * partly empty; what depends on a missing one is left unset.
 */
#include "game/TutorialScene.h"

#include "creatures/AIHappiness.h"
#include "creatures/Creature.h"
#include "creatures/HappinessMeter.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchLayer.h"
#include "engine/input/TouchWidgets.h"
#include "engine/ui/WidgetTheme.h"
#include "engine/ui/Widgets.h"
#include "game/CoverWidget.h"
#include "game/Tutorial.h"
#include "game/TutorialArt.h"
#include "game/motion/HintBob.h"
#include "inventory/BlockUIItem.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryScene.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerRig.h"
#include "world/BlockObj.h"

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ui = engine::ui;
using engine::GameObject;

namespace TutorialScene {
namespace {

// Anchors are fractions of the parent with y growing upwards, so {1, 0} is its bottom right
// corner. Offsets from the right or top edge are therefore negative when they lead inwards.
constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec4 kDim{0.02f, 0.03f, 0.08f, 0.70f};
constexpr glm::vec4 kBubble{1.0f, 0.98f, 0.90f, 0.97f};
constexpr glm::vec4 kInk{0.24f, 0.15f, 0.08f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr float kHandSize = 112.0f;

// Adds a child that fills its parent, so anchors inside it work as if they were set on the parent
// itself.
GameObject& Stretched(GameObject& parent, const char* name) {
    GameObject& object = ui::CreateWidget(name, &parent);
    ui::RectOf(object).Stretch();
    return object;
}

// The panel comes back active; each caller switches it off and creates the lit controls after it,
// so they come later among the siblings.
GameObject& DimPanel(GameObject& parent, const char* name) {
    ui::Image& dim = ui::CreatePanel(parent, name, kDim, false);
    // It takes the taps that miss the lit control, so nothing under it reacts.
    dim.raycastTarget = true;
    ui::RectOf(dim).Stretch();
    return dim.gameObject();
}

// Labels sit on top of buttons and bubbles, so they must not be raycast targets or they would take
// the press meant for the button beneath.
ui::Text& Words(GameObject& parent, const char* name, const char* text, float size,
                glm::vec4 colour) {
    ui::Text& words = ui::CreateText(parent, name, text, size);
    words.color = colour;
    words.raycastTarget = false;
    return words;
}

// The hint of one control: the picture at `at` (from the control's centre) turned to point at
// the control and nudging towards it, and a bubble with the prompt at `bubbleAt`.
GameObject& Hint(GameObject& control, const ui::Sprite& picture, glm::vec2 at, const char* prompt,
                 glm::vec2 bubbleAt, float bubbleWidth) {
    // The hint is a child of its control, so it appears, disappears and moves with it and needs no
    // switching of its own.
    GameObject& hint = Stretched(control, "Hint");
    hint.SetTag(std::string(Tutorial::graphicsTag));
    ui::Image& hand = ui::CreatePanel(hint, "Hand", kWhite, false);
    hand.sprite = picture;
    hand.raycastTarget = false;
    ui::RectOf(hand).Place(kCentre, at, glm::vec2(kHandSize));
    // An offset no longer than 1 has no useful direction, and normalising zero would give NaN, so
    // such a hint points straight down. Otherwise the direction is the reversed offset: a hand at
    // {-170, 0} gets {1, 0}, and the angle below becomes -90 degrees, a clockwise quarter turn
    // from up to right.
    const glm::vec2 towards = glm::length(at) > 1.0f ? -glm::normalize(at) : glm::vec2(0.0f, -1.0f);
    // The picture points up; a turn about z by a takes up to (-sin a, cos a).
    const float angle = std::atan2(-towards.x, towards.y);
    hand.transform().SetLocalRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
    // The same direction drives the nudge, at a length of 20, so the picture moves along the line
    // it points. The look pad replaces this value afterwards.
    hand.gameObject().AddComponent<HintBob>().direction = towards * 20.0f;

    ui::Image& bubble = ui::CreatePanel(hint, "Bubble", kBubble);
    bubble.raycastTarget = false;
    ui::RectOf(bubble).Place(kCentre, bubbleAt, {bubbleWidth, 76.0f});
    ui::RectOf(Words(bubble.gameObject(), "Prompt", prompt, 34.0f, kInk)).Stretch({14, 4, 14, 4});
    // Returned so that a caller can adjust the parts, which it finds by name; renaming "Hand"
    // would break the look pad's lookup.
    return hint;
}

// A touch button in the bottom right corner, returned hidden. The label's size follows the
// button's, a fifth of it: 160 gives 32 and 136 gives 27.2. The lookup relies on CreateTouchButton
// having added a Text child.
engine::TouchButton& RoundButton(GameObject& parent, const char* name, const char* label,
                                 glm::vec2 at, float size) {
    engine::TouchButton& button = engine::CreateTouchButton(parent, name, label, false);
    ui::RectOf(button).Place(kBottomRight, at, {size, size});
    button.gameObject().GetComponentInChildren<ui::Text>()->fontSize = size * 0.2f;
    button.gameObject().SetActive(false);
    return button;
}

// A panel that acts as a button. With a sprite the panel shows that picture tinted by the colour,
// so white keeps the picture's own colours; without one it stays a plain panel in that colour.
ui::Button& TapButton(GameObject& parent, const char* name, const ui::Sprite* sprite,
                      glm::vec4 colour) {
    ui::Image& face = ui::CreatePanel(parent, name, colour, sprite == nullptr);
    if (sprite)
        face.sprite = *sprite;
    ui::Button& button = face.gameObject().AddComponent<ui::Button>();
    button.SetTargetGraphic(&face);
    return button;
}

struct Built {
    GameObject* canvas = nullptr;
    GameObject* controls = nullptr;
};

void Controls(GameObject& canvas, Tutorial& tutorial) {
    GameObject& controls = Stretched(canvas, "Tutorial Controls");
    // The touch layer sits on the parent of the stick, look pad and buttons, so all of them are
    // found beneath it.
    controls.AddComponent<engine::TouchLayer>();
    tutorial.tutorialPlayerControls = &controls;
    GameObject& panel = Stretched(controls, "Tutorial Touch Panel");
    tutorial.touchControlsPanel = &panel;
    tutorial.controlsDarkPanel = &DimPanel(panel, "Controls Dark Panel");
    tutorial.controlsDarkPanel->SetActive(false);

    engine::TouchStick& stick = engine::CreateTouchStick(panel, "Tutorial Stick");
    ui::RectOf(stick).Place(kBottomLeft, {48.0f, 40.0f}, {270.0f, 270.0f});
    Hint(stick.gameObject(), TutorialArt::PointingHand(), {110.0f, 150.0f},
         "按住这里往前推, 走一走!", {250.0f, 240.0f}, 420.0f);
    stick.gameObject().SetActive(false);
    tutorial.dPad = &stick.gameObject();

    engine::TouchLookPad& look = engine::CreateLookPad(panel, "Tutorial Look Pad");
    ui::RectTransform& area = ui::RectOf(look);
    // The pad spans from 42 percent of the width to the right edge at full height. With a zero
    // sizeDelta and position the rectangle is exactly the area between the anchors, on a screen of
    // whatever shape.
    area.SetAnchors({0.42f, 0.0f}, {1.0f, 1.0f});
    area.sizeDelta = {0.0f, 0.0f};
    area.anchoredPosition = {0.0f, 0.0f};
    // Nearly transparent, so the child can see where to swipe without the world being hidden.
    look.gameObject().GetComponent<ui::Image>()->color = {1.0f, 1.0f, 1.0f, 0.14f};
    GameObject& swipe = Hint(look.gameObject(), TutorialArt::PointingHand(), {0.0f, -10.0f},
                             "在这里滑动手指, 看看四周!", {0.0f, 120.0f}, 440.0f);
    // A swipe, not a tap: the hand moves sideways, upright.
    if (GameObject* hand = swipe.FindChild("Hand")) {
        // glm::quat takes w first, so this is no rotation at all. The offset {0, -10} already
        // yields an upright hand; setting it here keeps it so if the offset changes.
        hand->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        hand->GetComponent<HintBob>()->direction = {140.0f, 0.0f};
    }
    look.gameObject().SetActive(false);
    tutorial.cameraPad = &look.gameObject();

    // The buttons lie inside the look pad's area, so they are created after it and come later
    // among the siblings.
    engine::TouchButton& jump = RoundButton(panel, "Jump", "跳 Jump", {-40.0f, 40.0f}, 160.0f);
    Hint(jump.gameObject(), TutorialArt::PointingHand(), {-120.0f, 110.0f}, "点这个按钮, 跳一下!",
         {-250.0f, 230.0f}, 360.0f);
    tutorial.jumpButton = &jump.gameObject();
    engine::TouchButton& place = RoundButton(panel, "Place", "放 Place", {-222.0f, 40.0f}, 136.0f);
    // The arrow stands straight above the button, so Hint turns it by half a circle to point down.
    Hint(place.gameObject(), TutorialArt::Arrow(), {0.0f, 130.0f}, "点这里, 把方块放下去!",
         {-90.0f, 240.0f}, 380.0f);
    tutorial.placeButton = &place.gameObject();
    engine::TouchButton& dig = RoundButton(panel, "Dig", "挖 Dig", {-52.0f, 222.0f}, 136.0f);
    Hint(dig.gameObject(), TutorialArt::Arrow(), {-130.0f, 40.0f}, "点这里, 把方块挖掉!",
         {-200.0f, 170.0f}, 360.0f);
    tutorial.digButton = &dig.gameObject();
}

// The menu button's copy, where the HUD's 包 button is.
void MenuStep(GameObject& canvas, Tutorial& tutorial) {
    // The area itself stays active; the dim panel and the button are switched separately.
    GameObject& area = Stretched(canvas, "Tutorial Menu Area");
    tutorial.inventoryDarkPanel = &DimPanel(area, "Inventory Dark Panel");
    tutorial.inventoryDarkPanel->SetActive(false);
    ui::Button& menu =
        TapButton(area, "TutorialMenu", &ui::WidgetTheme::Disc(), {1.0f, 0.85f, 0.45f, 0.95f});
    ui::RectOf(menu).Place(kTopLeft, {156.0f, -20.0f}, {120.0f, 120.0f});
    // The pivot is the point the offset places, so the button's top left corner lands 156 right of
    // and 20 below the canvas's.
    ui::RectOf(menu).pivot = {0.0f, 1.0f};
    ui::RectOf(Words(menu.gameObject(), "Label", "包", 56.0f, kInk)).Stretch();
    Hint(menu.gameObject(), TutorialArt::PointingHand(), {40.0f, -130.0f},
         "点开背包, 看看有什么方块!", {330.0f, -60.0f}, 480.0f);
    menu.gameObject().SetActive(false);
    tutorial.menuSelect = &menu.gameObject();
}

// A copy standing over a real button of the menu (found once the palette exists), with an
// icon the inventory renders onto it.
GameObject& Copy(GameObject& area, const char* name, std::function<GameObject*()> real) {
    ui::Button& copy = TapButton(area, name, nullptr, {1.0f, 0.97f, 0.88f, 1.0f});
    // Only a starting place near the middle; CoverWidget is given the real button to stand over.
    ui::RectOf(copy).Place(kCentre, {0.0f, 40.0f}, {128.0f, 128.0f});
    ui::RawImage& icon = ui::CreateWidget("Icon", &copy.gameObject()).AddComponent<ui::RawImage>();
    icon.raycastTarget = false;
    ui::RectOf(icon).Stretch(glm::vec4(8.0f));
    // A lookup is stored instead of a pointer because the real button may not exist yet when the
    // copy is built. It can return null, for instance while there are no blocks.
    copy.gameObject().AddComponent<CoverWidget>().target = std::move(real);
    copy.gameObject().SetActive(false);
    return copy.gameObject();
}

// The lookups outlive this call, so they capture the controller pointer by value, and the
// controller must live as long as the copies do. A null controller is allowed: both lookups then
// return null.
void MenuCopies(GameObject& canvas, Tutorial& tutorial, InventoryController* controller) {
    GameObject& blocks = Stretched(canvas, "Tutorial Block Area");
    tutorial.menuBlockSelect = &Copy(blocks, "TutorialBlock", [controller]() -> GameObject* {
        if (!controller || controller->blockObjs.empty())
            return nullptr;
        return controller->BlockButton(controller->blockObjs.front()->type);
    });
    Hint(*tutorial.menuBlockSelect, TutorialArt::PointingHand(), {70.0f, -120.0f}, "选这个方块!",
         {270.0f, -150.0f}, 260.0f);

    GameObject& dragons = Stretched(canvas, "Tutorial Dragon Area");
    tutorial.dragonSelection = &Copy(dragons, "TutorialDragon", [controller]() -> GameObject* {
        return controller ? controller->CreatureButton(Creature::CreatureType::SpyroDragon)
                          : nullptr;
    });
    Hint(*tutorial.dragonSelection, TutorialArt::PointingHand(), {70.0f, -120.0f}, "选小火花!",
         {260.0f, -150.0f}, 240.0f);
}

// The hint over the quick bar's first slot; it lives in the quick bar, above the dim panel that
// the step puts there.
void SlotHint(Tutorial& tutorial, GameObject* quickBar) {
    // Without an inventory or a first slot there is no quick bar, and the step's
    // inventoryBlockSelect is left unassigned.
    if (!quickBar)
        return;
    GameObject& slot = ui::CreateWidget("Tutorial Slot Hint", quickBar);
    // An invisible box at the middle of the bar's left edge that only carries the hint. Nothing in
    // it is a raycast target, so a tap goes through to the real slot.
    ui::RectOf(slot).Place({0.0f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    Hint(slot, TutorialArt::PointingHand(), {0.0f, 120.0f}, "点第一个格子, 把方块拿在手里!",
         {120.0f, 230.0f}, 500.0f);
    slot.SetActive(false);
    tutorial.inventoryBlockSelect = &slot;
}

// The same picture at both ends of a banner.
void PicturePair(GameObject& banner, const char* name, const ui::Sprite& sprite, float y,
                 float size) {
    // Mirrored about the banner's centre. The offset of 250 suits both banners: a heart 84 wide
    // reaches 292 of the cheer's half width of 300, and a star 110 wide reaches 305 of the card's
    // 320. A larger picture or a narrower banner needs a new offset.
    for (float x : {-250.0f, 250.0f}) {
        ui::Image& picture = ui::CreatePanel(banner, name, kWhite, false);
        picture.sprite = sprite;
        picture.raycastTarget = false;
        ui::RectOf(picture).Place(kCentre, {x, y}, glm::vec2(size));
    }
}

void DragonSteps(GameObject& canvas, Tutorial& tutorial) {
    // A plain box holding the heart button at its top and the happiness bar at its bottom, so that
    // one switch shows or hides both together with the hint. The tutorial's loveButton is this
    // box, not the button inside it.
    GameObject& love = ui::CreateWidget("Tutorial Love Button", &canvas);
    ui::RectOf(love).Place({1.0f, 0.5f}, {-250.0f, -60.0f}, {300.0f, 270.0f});
    ui::Button& face = TapButton(love, "TutorialLove", &TutorialArt::Heart(), kWhite);
    ui::RectOf(face).Place({0.5f, 1.0f}, {0.0f, 0.0f}, {190.0f, 190.0f});
    ui::RectOf(face).pivot = {0.5f, 1.0f};
    ui::Text& word = Words(face.gameObject(), "Label", "喜爱", 46.0f, kWhite);
    // This label carries the same tag as the hints, unlike the other button labels, so whatever
    // looks up the tag finds it too.
    word.gameObject().SetTag(std::string(Tutorial::graphicsTag));
    ui::RectOf(word).Stretch({0.0f, 30.0f, 0.0f, 0.0f});
    // The love button's happiness bar: a meter like the chat screen's, filled by the step.
    AIHappiness& bar = HappinessMeter::BuildOnScreen(love);
    ui::RectOf(bar).Place({0.5f, 0.0f}, {0.0f, 0.0f},
                          {HappinessMeter::width, HappinessMeter::height});
    ui::RectOf(bar).pivot = {0.5f, 0.0f};
    // The offsets count from the centre of the box, not of the heart. The box is 270 high and the
    // heart 190, so the heart's centre lies 135 - 95 = 40 above it, level with the hand.
    Hint(love, TutorialArt::PointingHand(), {-200.0f, 40.0f}, "给小火花一点爱!", {-130.0f, 200.0f},
         300.0f);
    love.SetActive(false);
    tutorial.loveButton = &love;

    ui::Image& cheer = ui::CreatePanel(canvas, "Tutorial Happiness", kBubble);
    cheer.raycastTarget = false;
    ui::RectOf(cheer).Place({0.5f, 1.0f}, {0.0f, -40.0f}, {600.0f, 110.0f});
    // Anchored and pivoted at the top middle, so the banner hangs 40 below the canvas's top edge
    // whatever its height.
    ui::RectOf(cheer).pivot = {0.5f, 1.0f};
    ui::RectOf(Words(cheer.gameObject(), "Text", "小火花越来越开心了!", 44.0f, kInk)).Stretch();
    PicturePair(cheer.gameObject(), "Heart", TutorialArt::Heart(), 0.0f, 84.0f);
    cheer.gameObject().SetActive(false);
    tutorial.happiness = &cheer.gameObject();

    ui::Button& ride =
        TapButton(canvas, "TutorialRide", &ui::WidgetTheme::Disc(), {0.45f, 0.85f, 0.40f, 0.95f});
    ui::RectOf(ride).Place({1.0f, 0.5f}, {-230.0f, -40.0f}, {190.0f, 190.0f});
    ui::RectOf(Words(ride.gameObject(), "Label", "骑 Ride", 40.0f, kInk)).Stretch();
    Hint(ride.gameObject(), TutorialArt::PointingHand(), {-170.0f, 0.0f}, "小火花很开心, 骑上它吧!",
         {-150.0f, 170.0f}, 420.0f);
    ride.gameObject().SetActive(false);
    tutorial.rideButton = &ride.gameObject();
}

// Built last, so the card comes after the other steps' widgets among the canvas's children.
void CompletedPanel(GameObject& canvas, Tutorial& tutorial) {
    ui::Image& card = ui::CreatePanel(canvas, "Tutorial Completed", kBubble);
    card.raycastTarget = false;
    ui::RectOf(card).Place(kCentre, {0.0f, 60.0f}, {640.0f, 300.0f});
    // The title covers 105 down to -5 and the line below it -25 down to -95, measured from the
    // card's centre, which leaves a gap of 20.
    ui::RectOf(Words(card.gameObject(), "Title", "太棒了!", 84.0f, {0.95f, 0.45f, 0.10f, 1.0f}))
        .Place(kCentre, {0.0f, 50.0f}, {600.0f, 110.0f});
    ui::RectOf(Words(card.gameObject(), "Text", "你学会了!", 48.0f, kInk))
        .Place(kCentre, {0.0f, -60.0f}, {600.0f, 70.0f});
    PicturePair(card.gameObject(), "Star", TutorialArt::Star(), 40.0f, 110.0f);
    card.gameObject().SetActive(false);
    tutorial.completedTutorial = &card.gameObject();
}

// Copies the outside references. The HUD, rig and inventory may each be null, and their fields are
// then left untouched. A HUD that is given must already have its canvas and touch layer, since
// both are dereferenced.
void Connect(Tutorial& tutorial, const Sources& from) {
    if (from.hud) {
        tutorial.screenSpaceCanvas = &from.hud->canvas->gameObject();
        tutorial.playerControls = &from.hud->touchLayer->gameObject();
    }
    if (from.rig)
        tutorial.player = from.rig->body;
    if (from.inventory) {
        const InventoryScene::Parts& inventory = *from.inventory;
        tutorial.inventory = &inventory.controller->gameObject();
        if (BlockUIItem* first = inventory.hud.slots[0]) {
            // The bar is taken to be the first slot's parent, so the slots must stay its direct
            // children.
            tutorial.quickBar = first->gameObject().parent();
            tutorial.quickBarButtonOne = first->Button;
        }
        tutorial.dragonToggle = inventory.screen.tabs[InventoryScreen::creatureTab];
    }
    tutorial.creatureManager = from.creatureManager;
    tutorial.ponyMenu = from.ponyMenu;
    tutorial.blockHolder = from.blockHolder;
    tutorial.worldSpaceCanvas = from.worldSpaceCanvas;
}

} // namespace

// The source struct is only read during the call, but the objects it points to are kept by the
// tutorial and must outlive it.
Tutorial& Build(engine::Scene& scene, const Sources& from) {
    ui::Canvas& canvas = ui::CreateCanvas("Tutorial Canvas", scene);
    canvas.sortingOrder = sortingOrder;
    GameObject& root = canvas.gameObject();
    // The component lives on an object of its own, outside the canvas, so hiding the canvas does
    // not deactivate it.
    Tutorial& tutorial = GameObject::Create("Tutorial", scene)->AddComponent<Tutorial>();
    tutorial.tutorialCanvas = &root;
    Connect(tutorial, from);
    InventoryController* controller = from.inventory ? from.inventory->controller : nullptr;
    Controls(root, tutorial);
    MenuStep(root, tutorial);
    MenuCopies(root, tutorial, controller);
    SlotHint(tutorial, tutorial.quickBar);
    DragonSteps(root, tutorial);
    CompletedPanel(root, tutorial);
    // Shown by the tutorial when a sequence starts, so the normal game never sees it.
    root.SetActive(false);
    // Switched off separately from the canvas above it, so showing the canvas alone does not bring
    // up the touch controls.
    tutorial.tutorialPlayerControls->SetActive(false);
    return tutorial;
}

} // namespace TutorialScene
