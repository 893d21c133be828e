/*
 * Assembles the egg screen and hands its pieces to the controller, which shows and hides them
 * later. There are two parts: a stage in the scene with the model, lights and camera, and a canvas
 * panel with the title and buttons. Taps reach the controller through listeners that hold a weak
 * reference. Everything is built once and left inactive, so opening and closing only switches
 * objects on and off.
 */
#include "creatures/EggScreen.h"

#include "creatures/EggController.h"
#include "creatures/EggModel.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Widgets.h"
#include "inventory/InventoryArt.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryWidgets.h"

#include <glm/glm.hpp>

namespace EggScreen {
namespace {

namespace ui = engine::ui;
using engine::GameObject;
using InventoryWidgets::ColouredButton;
using InventoryWidgets::Label;

constexpr glm::vec4 kGold{1.0f, 0.86f, 0.25f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kOffer{0.98f, 0.36f, 0.42f, 1.0f};
constexpr glm::vec4 kContinue{0.33f, 0.80f, 0.45f, 1.0f};
constexpr glm::vec4 kDark{0.0f, 0.0f, 0.0f, 0.7f};
constexpr glm::vec4 kBackdrop{0.27f, 0.22f, 0.45f, 1.0f};

engine::Light& AddLight(GameObject& parent, const char* name, glm::vec3 at, glm::vec3 colour,
                        float intensity, float range) {
    GameObject* object = GameObject::Create(name, &parent);
    object->transform().SetLocalPosition(at);
    auto& light = object->AddComponent<engine::Light>(engine::LightType::Point, intensity, range);
    light.color = colour;
    return light;
}

// The egg, its pedestal and the hatchling's holder, lit and filmed.
GameObject& Stage(engine::Scene& scene, EggController& egg) {
    GameObject* root = GameObject::Create("Egg Stage", scene);
    // Moved before the camera is aimed, because the camera's place is local to this root while its
    // target is a world point.
    root->transform().SetPosition(stage);
    const EggModel::Parts model = EggModel::Build(*root);
    egg.eggShadow = model.shadow;
    egg.eggAnimator = model.animator;
    GameObject* holder = GameObject::Create("Egg Holder", model.top);
    // The scale applies to everything set locally under the holder: the full size of 4 becomes
    // 1.2, and the hatchling's 0.5 upward offset becomes 0.15.
    holder->transform().SetLocalScale(glm::vec3(holderScale));
    egg.eggHolder = holder;

    AddLight(*root, "Key Light", {-2.2f, 3.4f, -3.0f}, {1.0f, 0.95f, 0.85f}, 2.2f, 12.0f);
    AddLight(*root, "Fill Light", {2.8f, 1.6f, -2.0f}, {0.7f, 0.75f, 1.0f}, 1.2f, 10.0f);
    AddLight(*root, "Back Light", {0.0f, 2.5f, 2.5f}, {1.0f, 0.85f, 0.6f}, 1.0f, 8.0f);

    GameObject* eye = GameObject::Create("Egg Camera", root);
    // From this corner the camera sees the -z and +x sides of the egg, the two that carry spots.
    eye->transform().SetLocalPosition({0.9f, 2.1f, -5.6f});
    eye->transform().LookAt(stage + glm::vec3(0.0f, 1.05f, -0.2f));
    auto& camera = eye->AddComponent<engine::Camera>();
    camera.fieldOfView = 40.0f;
    camera.nearClipPlane = 0.1f;
    // Far enough for the whole stage, and far too short to reach the world 3000 units below.
    camera.farClipPlane = 30.0f;
    camera.depth = 10.0f; // over the world's camera
    camera.backgroundColor = kBackdrop;
    // The stage starts dark: its lights and camera come on with it when hatching starts.
    root->SetActive(false);
    return *root;
}

void Controls(GameObject& screen, EggController& egg) {
    // Each listener copies this handle and checks it, so a tap after the controller is destroyed
    // does nothing.
    const engine::Weak<EggController> self(&egg);
    // The whole screen is the egg's button: a tap anywhere.
    ui::Button& tap = screen.AddComponent<ui::Button>();
    tap.SetTargetGraphic(nullptr);
    tap.onClick.AddListener([self] {
        if (self)
            self->OnButtonClick();
    });
    egg.eggButton = &tap;

    // Shows the same text that a reset puts back, so the first opening looks like later ones.
    ui::Text& title = Label(screen, "Title", std::string(EggController::tapToHatch), 88.0f, kGold);
    ui::RectOf(title).Place({0.5f, 1.0f}, {0.0f, -80.0f}, {1100.0f, 130.0f});
    egg.title = &title;

    ui::Button& more =
        ColouredButton(screen, "EggMore", "再看一个视频  再孵一个蛋!", kOffer, 34.0f);
    ui::RectOf(more).Place({0.5f, 0.0f}, {0.0f, 126.0f}, {600.0f, 96.0f});
    auto* caption = more.gameObject().GetComponentInChildren<ui::Text>();
    // The wide left margin of 96 leaves room for the video icon, which is 72 wide.
    ui::RectOf(*caption).Stretch({96.0f, 6.0f, 16.0f, 6.0f});
    ui::Image& icon = ui::CreatePanel(more.gameObject(), "Video Icon", kWhite, false);
    icon.sprite = InventoryArt::VideoIcon();
    // The icon takes no taps itself, so a tap on it still counts for the button.
    icon.raycastTarget = false;
    ui::RectOf(icon).Place({0.0f, 0.5f}, {18.0f, 0.0f}, {72.0f, 54.0f});
    more.onClick.AddListener([self] {
        if (self)
            self->WatchVideo();
    });
    egg.unlockMoreButton = &more.gameObject();

    ui::Text& tapText = Label(screen, "Continue Text", "点击任意处继续", 34.0f, kWhite);
    ui::RectOf(tapText).Place({0.5f, 0.0f}, {0.0f, 56.0f}, {600.0f, 56.0f});
    egg.continueText = &tapText.gameObject();

    ui::Button& next = ColouredButton(screen, "EggContinue", "继续 Continue", kContinue, 40.0f);
    ui::RectOf(next).Place({0.5f, 0.0f}, {0.0f, 110.0f}, {340.0f, 100.0f});
    // Hide resets and closes whatever the state is, unlike a tap on the screen, which may hatch
    // the egg or be ignored.
    next.onClick.AddListener([self] {
        if (self)
            self->Hide();
    });
    egg.continueButton = &next.gameObject();

    // Made after the other controls and stretched over the whole screen, to dim them while the
    // video is awaited.
    ui::Image& dark = ui::CreatePanel(screen, "Dark Panel", kDark, false);
    ui::RectOf(dark).Stretch();
    Label(dark.gameObject(), "Waiting", "视频马上开始...", 44.0f, kWhite);
    egg.darkPanel = &dark.gameObject();
    // These match the state before a hatching; the controller shows each one when its moment
    // comes.
    for (GameObject* hidden :
         {egg.unlockMoreButton, egg.continueText, egg.continueButton, egg.darkPanel})
        hidden->SetActive(false);
}

} // namespace

EggController& Build(engine::Scene& scene, InventoryController& inventory,
                     CreatureManager* creatures, GameObject* hatchButton,
                     ui::RectTransform* hatchTitle) {
    ui::Canvas& canvas = ui::CreateCanvas("Egg Canvas", scene);
    canvas.sortingOrder = sortingOrder;
    // The controller sits on the canvas object, and opening or closing only toggles the panel
    // below it. Closing the screen therefore doesn't switch off the object the controller lives
    // on.
    auto& egg = canvas.gameObject().AddComponent<EggController>();
    // May be null: a hatching then shows no dragon, but still unlocks the kind and can be closed
    // with a tap.
    egg.creatureManager = creatures;
    egg.inventoryController = &inventory;
    // These pointers are copied now, so the inventory must have its own set before this call;
    // later changes there don't reach the egg.
    egg.directionalLight = inventory.directionalLight;
    egg.worldSpaceCanvas = inventory.worldSpaceCanvas;
    egg.screenSpaceCanvas = inventory.screenSpaceCanvas;
    egg.playerControls = inventory.playerControls;
    egg.hatchPonyButton = hatchButton;
    egg.ponyTitle = hatchTitle;
    // Also fills in the controller's shadow, animator and holder.
    egg.eggStage = &Stage(scene, egg);

    // See-through: the stage's camera fills the screen beneath it; the image takes the taps.
    GameObject& screen =
        ui::CreatePanel(canvas.gameObject(), "EggScreen", glm::vec4(0.0f), false).gameObject();
    ui::RectOf(screen).Stretch();
    Controls(screen, egg);
    egg.eggCanvas = &screen;
    screen.SetActive(false);
    engine::ui::ModalScreen::On(screen);
    // The link goes both ways: the controller already holds the inventory, and now the inventory
    // can reach the egg.
    inventory.eggController = &egg;
    return egg;
}

} // namespace EggScreen
