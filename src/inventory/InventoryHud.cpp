/*
 * Builds the on-screen inventory controls and connects them to the InventoryController.
 * InventoryHud::Build runs MenuButton, which hangs the button and its mark on the HUD root, and
 * then QuickBar, which makes a separate canvas and fills it through Slot. Both write their
 * pointers into one InventoryHud value, from which Build hands the mark and the slots to the
 * controller. The slot toggles share one ToggleGroup, and a toggle that turns on passes its index
 * to the controller's SelectBlockPress.
 */
#include "inventory/InventoryHud.h"

#include "engine/core/GameObject.h"
#include "engine/input/TouchLayer.h"
#include "engine/input/TouchWidgets.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/WidgetTheme.h"
#include "engine/ui/Widgets.h"
#include "game/motion/ExclamationShaker.h"
#include "inventory/BlockUIItem.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryWidgets.h"

#include <glm/glm.hpp>
#include <string>

namespace ui = engine::ui;
using engine::GameObject;

namespace {

constexpr float kSlotSize = 100.0f;
constexpr float kSlotGap = 12.0f;
// Centred between the movement stick and the place button at the reference width.
constexpr float kQuickBarCentre = -90.0f;
constexpr glm::vec4 kSlot{0.10f, 0.14f, 0.24f, 0.55f};
constexpr glm::vec4 kSelected{1.0f, 0.80f, 0.20f, 1.0f};
constexpr glm::vec4 kMark{0.95f, 0.22f, 0.22f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};

void MenuButton(GameObject& hudRoot, InventoryHud& built) {
    GameObject& controls = ui::CreateWidget("Menu Controls", &hudRoot);
    // Fills the HUD root, so the button's anchor {0, 1} below means the root's own upper left
    // corner.
    ui::RectOf(controls).Stretch();
    controls.AddComponent<engine::TouchLayer>();
    built.menuControls = &controls;
    engine::TouchButton& button = engine::CreateTouchButton(controls, "Inventory", "包", false);
    ui::RectOf(button).Place({0.0f, 1.0f}, {156.0f, -20.0f}, {120.0f, 120.0f});
    auto* caption = button.gameObject().GetComponentInChildren<ui::Text>();
    caption->fontSize = 56.0f;
    button.gameObject().GetComponent<ui::Image>()->color = {1.0f, 0.85f, 0.45f, 0.9f};
    built.menuButton = &button;

    ui::Image& mark = ui::CreatePanel(button.gameObject(), "Exclamation Mark", kMark, false);
    mark.sprite = ui::WidgetTheme::Disc();
    // The mark lies over a corner of the button, so it must not catch touches meant for the
    // button.
    mark.raycastTarget = false;
    ui::RectOf(mark).Place({1.0f, 1.0f}, {-8.0f, -8.0f}, {48.0f, 48.0f});
    ui::Text& bang = ui::CreateText(mark.gameObject(), "Text", "!", 38.0f);
    bang.color = kWhite;
    bang.raycastTarget = false;
    ui::RectOf(bang).Stretch();
    mark.gameObject().AddComponent<ExclamationShaker>();
    mark.gameObject().SetActive(false);
    built.exclamationMark = &mark.gameObject();
}

BlockUIItem& Slot(GameObject& bar, int index, ui::ToggleGroup& group, engine::Camera* iconCamera) {
    GameObject& object =
        ui::CreateWidget(InventoryHud::slotNames[static_cast<std::size_t>(index)], &bar);
    ui::RectOf(object).Place({0.0f, 0.5f},
                             {static_cast<float>(index) * (kSlotSize + kSlotGap), 0.0f},
                             glm::vec2(kSlotSize));
    InventoryWidgets::RoundedBackground(object, kSlot, 0.6f);
    ui::Image& selected = ui::CreatePanel(object, "Selected", kSelected);
    selected.raycastTarget = false;
    // Negative insets push this panel 6 units past the slot on each side, which makes the
    // selection colour a rim. Two neighbouring rims take 6 + 6 = 12 units, exactly kSlotGap, so a
    // wider rim needs a wider gap.
    ui::RectOf(selected).Stretch(glm::vec4(-6.0f));
    ui::Image& inner = ui::CreatePanel(object, "Inner", kSlot);
    inner.raycastTarget = false;
    ui::RectOf(inner).Stretch(glm::vec4(2.0f));
    ui::RawImage& icon = ui::CreateWidget("Icon", &object).AddComponent<ui::RawImage>();
    icon.raycastTarget = false;
    ui::RectOf(icon).Stretch(glm::vec4(8.0f));
    ui::Text& number = ui::CreateText(object, "Number", std::to_string(index + 1), 24.0f,
                                      ui::TextAnchor::UpperLeft);
    number.color = kWhite;
    number.raycastTarget = false;
    ui::RectOf(number).Stretch({8.0f, 0.0f, 0.0f, 2.0f});

    ui::Toggle& toggle = object.AddComponent<ui::Toggle>();
    toggle.SetTargetGraphic(&icon);
    toggle.graphic = &selected;
    // No slot starts chosen. The state is set before the toggle joins the group, and without
    // notifying.
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetGroup(&group);
    auto& item = object.AddComponent<BlockUIItem>();
    item.Button = &toggle;
    item.renderCam = iconCamera;
    return item;
}

void QuickBar(engine::Scene& scene, engine::Camera* iconCamera, InventoryController& controller,
              InventoryHud& built) {
    built.quickBarCanvas = &ui::CreateCanvas("Quick Bar Canvas", scene);
    built.quickBarCanvas->sortingOrder = InventoryHud::quickBarSortingOrder;
    GameObject& bar = ui::CreateWidget("Quick Bar", &built.quickBarCanvas->gameObject());
    // Four slots and three gaps: 4 x 100 + 3 x 12 = 436 units. Slot steps by 112, giving x offsets
    // 0, 112, 224 and 336.
    const float width =
        InventoryHud::slotCount * kSlotSize + (InventoryHud::slotCount - 1) * kSlotGap;
    ui::RectOf(bar).Place({0.5f, 0.0f}, {kQuickBarCentre, 24.0f}, {width, kSlotSize});
    auto& group = bar.AddComponent<ui::ToggleGroup>();
    for (int index = 0; index < InventoryHud::slotCount; ++index) {
        BlockUIItem& item = Slot(bar, index, group, iconCamera);
        built.slots[static_cast<std::size_t>(index)] = &item;
        // A toggle that is switched off reports too, with `on` false, and is ignored so that only
        // the newly chosen slot reaches the controller. The index is copied into the listener and
        // counts from 0, while the number drawn on the slot counts from 1. The weak pointer makes
        // a press do nothing once the controller is gone.
        item.Button->onValueChanged.AddListener(
            [self = engine::Weak<InventoryController>(&controller), index](bool on) {
                if (on && self)
                    self->SelectBlockPress(index);
            });
    }
}

} // namespace

InventoryHud InventoryHud::Build(engine::Scene& scene, GameObject& hudRoot,
                                 engine::Camera* iconCamera, InventoryController& controller) {
    InventoryHud built;
    MenuButton(hudRoot, built);
    QuickBar(scene, iconCamera, controller, built);
    controller.exclamationMark = built.exclamationMark;
    // Keeps slot order, so selectionButtons[i] is the slot whose listener calls
    // SelectBlockPress(i). Both helpers must have run by now, as they fill the pointers copied
    // here.
    controller.selectionButtons.assign(built.slots.begin(), built.slots.end());
    return built;
}
