/*
 * Builds the inventory menu and supplies the functions that make its icon buttons.
 * InventoryScreen::Build creates the canvas, panel and card, then calls Tab and Page for each tab
 * index; that index ties together a toggle, its page, its grid and its entry in kTabs. The tab
 * toggles switch pages by themselves, while the egg and close buttons call the controller. Build
 * gives the controller the grids and two button-making functions, both of which end in
 * MakeIconButton, so the controller can fill the grids later.
 */
#include "inventory/InventoryScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/WidgetTheme.h"
#include "engine/ui/Widgets.h"
#include "inventory/InventoryArt.h"
#include "inventory/InventoryBlockImages.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryVideoIcon.h"
#include "inventory/InventoryWidgets.h"
#include "inventory/UnlockedBlocksText.h"
#include "inventory/UnlockedDragonsText.h"
#include "world/BlockObj.h"

#include <glm/glm.hpp>
#include <string>

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// The tab row and the bottom row are laid out by hand against this size, so a narrower card needs
// new offsets in Tab, EggButton and the close button.
constexpr glm::vec2 kCardSize{1220.0f, 560.0f};
// The card sits above the quick bar, which stays in reach while the menu is open.
constexpr float kCardLift = 68.0f;
constexpr glm::vec2 kCellSize{128.0f, 128.0f};
constexpr float kCellSpacing = 10.0f;
constexpr int kColumns = 8;
constexpr glm::vec4 kBackdrop{0.03f, 0.06f, 0.14f, 0.55f};
constexpr glm::vec4 kCard{1.0f, 0.97f, 0.88f, 1.0f};
constexpr glm::vec4 kGridBackground{0.86f, 0.93f, 0.98f, 1.0f};
constexpr glm::vec4 kSlot{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kTab{0.99f, 0.89f, 0.66f, 1.0f};
constexpr glm::vec4 kTabOn{1.0f, 0.62f, 0.18f, 1.0f};
constexpr glm::vec4 kInk{0.24f, 0.17f, 0.09f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kBadge{0.20f, 0.12f, 0.10f, 0.82f};
constexpr glm::vec4 kNewTag{0.98f, 0.28f, 0.36f, 1.0f};
constexpr glm::vec4 kClose{0.94f, 0.43f, 0.38f, 1.0f};
constexpr glm::vec4 kHatch{0.55f, 0.36f, 0.86f, 1.0f};

struct TabLook {
    const char* label;
    BlockCategory category;
};
// The order must match tabNames and the fixed indexes that Build uses for the holders and tab
// pictures. The last tab holds creatures, not blocks, so its category is None and Page does not
// read it.
constexpr std::array<TabLook, InventoryScreen::tabCount> kTabs = {{
    {"基础", BlockCategory::Basic},
    {"特别", BlockCategory::Special},
    {"花草", BlockCategory::Flower},
    {"房屋", BlockCategory::House},
    {"飞龙", BlockCategory::None},
}};

using InventoryWidgets::Label;

// The video badge at the bottom right: the painted video icon and the count beside it.
void VideoBadge(GameObject& button, InventoryVideoIcon& marks) {
    // The badge is left showing with a count of 0; the InventoryVideoIcon whose pointers are
    // filled here sets the number or hides it later.
    ui::Image& badge = ui::CreatePanel(button, "Video Badge", kBadge);
    badge.raycastTarget = false;
    ui::RectOf(badge).Place({1.0f, 0.0f}, {2.0f, -2.0f}, {84.0f, 40.0f});
    ui::RectOf(badge).pivot = {1.0f, 0.0f};
    ui::Image& icon = ui::CreatePanel(badge.gameObject(), "Video Icon", kWhite, false);
    icon.sprite = InventoryArt::VideoIcon();
    icon.raycastTarget = false;
    ui::RectOf(icon).Place({0.0f, 0.5f}, {6.0f, 0.0f}, {40.0f, 30.0f});
    ui::Text& count =
        Label(badge.gameObject(), "Count", "0", 30.0f, kWhite, ui::TextAnchor::MiddleCenter);
    // Begins at 46, where the icon ends: 6 units of offset plus 40 of width.
    ui::RectOf(count).Stretch({46.0f, 0.0f, 2.0f, 0.0f});
    marks.icon = &badge.gameObject();
    marks.videoAmount = &count;
}

void NewTag(GameObject& button, InventoryVideoIcon& marks) {
    ui::Image& tag = ui::CreatePanel(button, "New Tag", kNewTag);
    tag.raycastTarget = false;
    // Overhangs the button's upper left corner, 4 units to the left and 6 above.
    ui::RectOf(tag).Place({0.0f, 1.0f}, {-4.0f, 6.0f}, {52.0f, 38.0f});
    ui::RectOf(tag).pivot = {0.0f, 1.0f};
    ui::Text& text = Label(tag.gameObject(), "Text", "新", 28.0f, kWhite);
    ui::RectOf(text).Stretch();
    marks.newTag = &tag.gameObject();
    // Hidden until ShowNewIcon is called on the button's InventoryVideoIcon.
    tag.gameObject().SetActive(false);
}

// A grid of buttons that scrolls, inside the page.
GameObject& ScrollingGrid(GameObject& page, const char* name) {
    ui::ScrollRect& scroll = ui::CreateScrollView(page, name);
    scroll.gameObject().GetComponent<ui::Image>()->color = kGridBackground;
    // The 84 units at the bottom keep the grid clear of the row below it, where the egg and close
    // buttons reach up to 10 + 68 = 78.
    ui::RectOf(scroll).Stretch({24.0f, 84.0f, 24.0f, 8.0f});
    GameObject& grid = ui::CreateWidget("Buttons", &scroll.content->gameObject());
    auto& layout = grid.AddComponent<ui::GridLayoutGroup>();
    layout.cellSize = kCellSize;
    layout.spacing = glm::vec2(kCellSpacing);
    layout.padding = {12.0f, 12.0f, 20.0f, 16.0f};
    layout.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    // Eight cells and seven gaps take 8 x 128 + 7 x 10 = 1094 units. With the padding that still
    // fits the 1220 - 24 - 24 = 1172 units inside the grid's side margins; a ninth column would
    // not.
    layout.constraintCount = kColumns;
    layout.fitHeight = true;
    return grid;
}

ui::Toggle& Tab(GameObject& strip, int index, ui::ToggleGroup& group) {
    GameObject& object = ui::CreateWidget(InventoryScreen::tabNames[index], &strip);
    constexpr float width = 220.0f;
    // Tabs start every 232 units: 24, 256, 488, 720 and 952. The last one ends at 1172, inside the
    // card's 1220, so a sixth tab of this width would not fit.
    ui::RectOf(object).Place({0.0f, 1.0f},
                             {24.0f + static_cast<float>(index) * (width + 12.0f), -18.0f},
                             {width, 96.0f});
    ui::RectOf(object).pivot = {0.0f, 1.0f};
    ui::Image& background = InventoryWidgets::RoundedBackground(object, kTab, 0.7f);
    ui::Image& on = ui::CreatePanel(object, "Selected", kTabOn);
    on.raycastTarget = false;
    ui::RectOf(on).Stretch();
    ui::RawImage& icon = ui::CreateWidget("Icon", &object).AddComponent<ui::RawImage>();
    icon.raycastTarget = false;
    ui::RectOf(icon).Place({0.0f, 0.5f}, {8.0f, 0.0f}, {84.0f, 84.0f});
    icon.color = glm::vec4(0.0f); // until a picture is rendered onto it
    ui::Text& label = Label(object, "Label", kTabs[static_cast<std::size_t>(index)].label, 36.0f,
                            kInk, ui::TextAnchor::MiddleLeft);
    ui::RectOf(label).Stretch({100.0f, 0.0f, 6.0f, 0.0f});
    label.wrap = false;
    ui::Toggle& toggle = object.AddComponent<ui::Toggle>();
    toggle.SetTargetGraphic(&background);
    toggle.graphic = &on;
    // Starts off, set without notifying and before joining the group; Build turns the first tab on
    // once all the pages exist.
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetGroup(&group);
    return toggle;
}

// The menu's egg button at the bottom of the creature tab, its title to its left, both from the
// bottom centre: the button asks for an egg as a locked dragon's button does. When nothing is
// left to hatch the button goes and the title moves to the centre.
void EggButton(GameObject& page, InventoryScreen& built, InventoryController& controller) {
    ui::Button& button =
        InventoryWidgets::ColouredButton(page, "HatchEgg", "孵化飞龙蛋", kHatch, 30.0f);
    // Spans 160 to 360 units right of the card's centre. The close button begins at 610 - 24 - 220
    // = 366, so there are only 6 units to spare between the two.
    ui::RectOf(button).Place({0.5f, 0.0f}, {260.0f, 10.0f}, {200.0f, 68.0f});
    ui::RectOf(button).pivot = {0.5f, 0.0f};
    // The weak pointer lets the button outlive the controller; a press then does nothing.
    button.onClick.AddListener([self = engine::Weak<InventoryController>(&controller)] {
        if (self)
            self->OfferEgg();
    });
    built.hatchEggButton = &button.gameObject();
    ui::Text& title = Label(page, "HatchTitle", "获得新的飞龙!", 30.0f, kInk);
    ui::RectOf(title).Place({0.5f, 0.0f}, {20.0f, 10.0f}, {240.0f, 68.0f});
    ui::RectOf(title).pivot = {0.5f, 0.0f};
    built.hatchEggTitle = &ui::RectOf(title);
}

GameObject& Page(GameObject& card, int index, InventoryScreen& built,
                 InventoryController& controller) {
    GameObject& page =
        ui::CreateWidget(std::string(InventoryScreen::tabNames[index]) + " Page", &card);
    // Starts below the tabs, which end 18 + 96 = 114 units from the card's top, leaving a gap of
    // 10.
    ui::RectOf(page).Stretch({0.0f, 0.0f, 0.0f, 124.0f});
    // The holder is the inner grid, not the page or the scroll view, so buttons added to it later
    // are laid out in its columns.
    built.holders[static_cast<std::size_t>(index)] = &ScrollingGrid(page, "Grid");
    ui::Text& counter = Label(page, "Unlocked", "", 32.0f, kInk, ui::TextAnchor::MiddleLeft);
    ui::RectOf(counter).Place({0.0f, 0.0f}, {40.0f, 14.0f}, {520.0f, 60.0f});
    ui::RectOf(counter).pivot = {0.0f, 0.0f};
    if (index == InventoryScreen::creatureTab) {
        counter.gameObject().AddComponent<UnlockedDragonsText>().label = &counter;
    } else {
        // The counter starts as empty text. This component is told which category to report, which
        // controller to ask and which label to write; the creature counter above needs just the
        // label.
        auto& unlocked = counter.gameObject().AddComponent<UnlockedBlocksText>();
        unlocked.category = kTabs[static_cast<std::size_t>(index)].category;
        unlocked.inventoryController = &controller;
        unlocked.label = &counter;
    }
    if (index == InventoryScreen::creatureTab) {
        ui::Text& hint = Label(page, "Empty", "孵化飞龙蛋, 飞龙就会来这里!", 36.0f, kInk);
        ui::RectOf(hint).Place({0.5f, 0.5f}, {0.0f, 30.0f}, {900.0f, 80.0f});
        built.creatureHint = &hint.gameObject();
        EggButton(page, built, controller);
    }
    return page;
}

} // namespace

GameObject& InventoryScreen::MakeBlockButton(GameObject* holder, const BlockObj& entry) {
    return MakeIconButton(holder, std::string(BlockTypeName(entry.type)));
}

GameObject& InventoryScreen::MakeCreatureButton(GameObject* holder, Creature::CreatureType type) {
    return MakeIconButton(holder, std::string(CreatureTypeName(type)));
}

// Makes the shell shared by block and creature buttons. The picture, the label's text and the
// click action are left empty for the caller to fill in.
GameObject& InventoryScreen::MakeIconButton(GameObject* holder, const std::string& name) {
    GameObject& object = holder ? ui::CreateWidget(name, holder) : ui::CreateWidget(name, nullptr);
    // Gives the button a size of its own, which matters when it is made without a holder and no
    // grid sets its size.
    ui::RectOf(object).sizeDelta = kCellSize;
    InventoryWidgets::RoundedBackground(object, kSlot, 0.6f);
    ui::RawImage& icon = ui::CreateWidget("Icon", &object).AddComponent<ui::RawImage>();
    ui::RectOf(icon).Stretch(glm::vec4(6.0f));
    Label(object, "Label", "", 20.0f, kInk);
    object.AddComponent<ui::Button>();
    // Must be added before the two calls below, which store pointers to the badge and the tag in
    // it.
    auto& marks = object.AddComponent<InventoryVideoIcon>();
    VideoBadge(object, marks);
    NewTag(object, marks);
    return object;
}

// Builds the whole menu while it is active and hides the panel near the end. The returned value
// holds pointers to the built objects, so the listeners must not refer to the local `built`
// itself.
InventoryScreen InventoryScreen::Build(engine::Scene& scene, InventoryController& controller) {
    InventoryScreen built;
    built.canvas = &ui::CreateCanvas("Inventory Canvas", scene);
    built.canvas->sortingOrder = sortingOrder;
    ui::Image& backdrop =
        ui::CreatePanel(built.canvas->gameObject(), "Inventory Panel", kBackdrop, false);
    ui::RectOf(backdrop).Stretch();
    built.panel = &backdrop.gameObject();
    ui::Image& card = ui::CreatePanel(*built.panel, "Card", kCard);
    ui::RectOf(card).Place({0.5f, 0.5f}, {0.0f, kCardLift}, kCardSize);

    GameObject& strip = ui::CreateWidget("Tabs", &card.gameObject());
    ui::RectOf(strip).Stretch();
    auto& group = strip.AddComponent<ui::ToggleGroup>();
    for (int tab = 0; tab < tabCount; ++tab) {
        built.tabs[static_cast<std::size_t>(tab)] = &Tab(strip, tab, group);
        built.pages[static_cast<std::size_t>(tab)] =
            &Page(card.gameObject(), tab, built, controller);
    }
    // A second loop, because each listener copies the whole pages array. Added in the loop above,
    // the listener of tab 0 would hold null for pages 1 to 4. Turning a tab on shows its page and
    // hides the other four; the call for the tab that goes off is ignored.
    for (int tab = 0; tab < tabCount; ++tab)
        built.tabs[static_cast<std::size_t>(tab)]->onValueChanged.AddListener(
            [pages = built.pages, tab](bool on) {
                if (on)
                    for (std::size_t i = 0; i < pages.size(); ++i)
                        pages[i]->SetActive(static_cast<int>(i) == tab);
            });
    // Set without notifying, so the listener above does not run and ShowTab has to switch the
    // pages itself.
    built.tabs[0]->SetIsOnWithoutNotify(true);
    built.ShowTab(0);

    ui::Button& close = InventoryWidgets::ColouredButton(card.gameObject(), "InventoryClose",
                                                         "关闭 Close", kClose, 32.0f);
    ui::RectOf(close).Place({1.0f, 0.0f}, {-24.0f, 10.0f}, {220.0f, 68.0f});
    ui::RectOf(close).pivot = {1.0f, 0.0f};
    close.onClick.AddListener([self = engine::Weak<InventoryController>(&controller)] {
        // ToggleInventory works in both directions, so without the IsOpen check a press that
        // arrives after the menu has closed would open it again.
        if (self && self->IsOpen())
            self->ToggleInventory();
    });
    built.closeButton = &close;

    // On the canvas, which is active from the start, so the pictures are there before the
    // menu first opens.
    auto& images = built.canvas->gameObject().AddComponent<InventoryBlockImages>();
    images.inventoryController = &controller;
    // The indexes follow kTabs: 0 basic, 1 special, 2 flower, 3 house. The holders given to the
    // controller below use the same order.
    images.basicBlock = &built.tabs[0]->gameObject();
    images.specialBlock = &built.tabs[1]->gameObject();
    images.flowerBlock = &built.tabs[2]->gameObject();
    images.houseBlock = &built.tabs[3]->gameObject();
    images.creature = &built.tabs[creatureTab]->gameObject();
    built.tabImages = &images;

    controller.InventoryPanel = built.panel;
    controller.basicBlockButtonHolder = built.holders[0];
    controller.specialBlockButtonHolder = built.holders[1];
    controller.flowerBlockButtonHolder = built.holders[2];
    controller.houseBlockButtonHolder = built.holders[3];
    controller.ponyBlockButtonHolder = built.holders[creatureTab];
    // These two functions capture nothing, so the controller can keep calling them after Build has
    // returned and its local value is gone.
    controller.blockButtonPrefab = [](GameObject* holder, const BlockObj& entry) -> GameObject& {
        return MakeBlockButton(holder, entry);
    };
    controller.ponyButtonPrefab = [](GameObject* holder,
                                     Creature::CreatureType type) -> GameObject& {
        return MakeCreatureButton(holder, type);
    };
    // The tab is never empty: every kind has its button.
    built.creatureHint->SetActive(false);
    built.panel->SetActive(false);
    engine::ui::ModalScreen::On(*built.panel);
    return built;
}

// Switches the pages but leaves the tab toggles as they are, so the caller must keep the two in
// step. ShowTab(2) leaves only pages[2] active; a number outside 0 to 4 hides every page. The
// pages must already have been filled by Build.
void InventoryScreen::ShowTab(int tab) const {
    for (std::size_t i = 0; i < pages.size(); ++i)
        pages[i]->SetActive(static_cast<int>(i) == tab);
}
