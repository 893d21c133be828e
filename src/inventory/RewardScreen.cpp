/*
 * Builds the whole reward screen in code and wires it to a VideoWatchReward on the canvas root.
 * Each part is created, placed, and then handed to the component as a pointer, which is how the
 * component later shows, hides and bounces it. The sky panel is both the background and a
 * full-screen button, so whatever lies on it without a press of its own must let touches through.
 * Once every pointer is set, Reset hides the screen and the controller receives the component.
 */
#include "inventory/RewardScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Widgets.h"
#include "game/motion/ScaleBounce.h"
#include "inventory/InventoryArt.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryWidgets.h"
#include "inventory/VideoWatchReward.h"
#include "world/BlockObj.h"

#include <glm/glm.hpp>
#include <string>

namespace ui = engine::ui;
using engine::GameObject;

namespace {

constexpr glm::vec4 kSky{0.22f, 0.52f, 0.90f, 1.0f};
constexpr glm::vec4 kCard{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.86f, 0.25f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kOffer{0.98f, 0.36f, 0.42f, 1.0f};
constexpr glm::vec4 kContinue{0.33f, 0.80f, 0.45f, 1.0f};
constexpr glm::vec4 kDark{0.0f, 0.0f, 0.0f, 0.6f};
// Used for both the block's own size and the grid's cell, so the two stay equal.
constexpr float kBlockCell = 180.0f;

using InventoryWidgets::ColouredButton;
using InventoryWidgets::Label;

// Only the upper scale differs between callers; the lower one stays at 0.94, so each bounce also
// dips a little below full size.
ScaleBounce& Bouncing(GameObject& object, float large) {
    auto& bounce = object.AddComponent<ScaleBounce>();
    bounce.largeScale = glm::vec3(large);
    bounce.smallScale = glm::vec3(0.94f);
    bounce.bounceTime = 0.35f;
    bounce.waitTime = 0.1f;
    return bounce;
}

// Makes one entry of the row. The icon is an empty RawImage here; ShowRewardScreen finds it among
// the children and has the block's picture drawn into it.
GameObject& ShownBlock(GameObject& holder, const BlockObj& entry) {
    GameObject& block =
        ui::CreateWidget("Reward " + std::string(BlockTypeName(entry.type)), &holder);
    ui::RectOf(block).sizeDelta = glm::vec2(kBlockCell);
    ui::Image& card = ui::CreatePanel(block, "Card", kCard);
    card.raycastTarget = false;
    // Card and icon share a centre, so the 114 card shows as a border of (114 - 104) / 2 = 5
    // around the icon.
    ui::RectOf(card).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {114.0f, 114.0f});
    ui::RawImage& icon = ui::CreateWidget("Icon", &block).AddComponent<ui::RawImage>();
    ui::RectOf(icon).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {104.0f, 104.0f});
    Label(block, "Label", "", 20.0f, kWhite);
    return block;
}

void OneMoreButton(GameObject& screen, VideoWatchReward& reward) {
    ui::Button& button =
        ColouredButton(screen, "OneMore", "再看一个视频  解锁更多!", kOffer, 34.0f);
    ui::RectOf(button).Place({0.5f, 0.0f}, {0.0f, 126.0f}, {560.0f, 96.0f});
    auto* caption = button.gameObject().GetComponentInChildren<ui::Text>();
    ui::RectOf(*caption).Stretch({96.0f, 6.0f, 16.0f, 6.0f});
    ui::Image& icon = ui::CreatePanel(button.gameObject(), "Video Icon", kWhite, false);
    icon.sprite = InventoryArt::VideoIcon();
    // Keeps the icon from taking the touch meant for the button beneath it.
    icon.raycastTarget = false;
    ui::RectOf(icon).Place({0.0f, 0.5f}, {18.0f, 0.0f}, {72.0f, 54.0f});
    // The component keeps the bounce rather than the button, and reaches the object to show or
    // hide through it.
    reward.unlockMoreBlocksButton = &Bouncing(button.gameObject(), 1.1f);
    button.onClick.AddListener([self = engine::Weak<VideoWatchReward>(&reward)] {
        if (self)
            self->UnlockMoreBlocks();
    });
}

} // namespace

namespace RewardScreen {

VideoWatchReward& Build(engine::Scene& scene, InventoryController& controller,
                        engine::Camera* iconCamera) {
    ui::Canvas& canvas = ui::CreateCanvas("Reward Canvas", scene);
    canvas.sortingOrder = sortingOrder;
    GameObject& root = canvas.gameObject();
    auto& reward = root.AddComponent<VideoWatchReward>();
    reward.inventoryController = &controller;
    reward.renderCamera = iconCamera;
    // The listeners capture this weak handle, so a tap after the component is destroyed does
    // nothing.
    engine::Weak<VideoWatchReward> self(&reward);

    ui::Image& sky = ui::CreatePanel(root, "RewardScreen", kSky, false);
    ui::RectOf(sky).Stretch();
    ui::Button& tap = sky.gameObject().AddComponent<ui::Button>();
    tap.SetTargetGraphic(nullptr);
    // Sky and continue button call the same method; it decides from what is visible whether to
    // skip or to close.
    tap.onClick.AddListener([self] {
        if (self)
            self->CloseRewardScreen();
    });
    GameObject& screen = sky.gameObject();
    reward.rewardScreen = &screen;

    ui::Text& title = Label(screen, "Congratulations", "恭喜你!", 96.0f, kGold);
    ui::RectOf(title).Place({0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 140.0f});
    reward.congratulations = &Bouncing(title.gameObject(), 1.25f);

    // Left empty because ShowRewardScreen writes the count into it at each showing.
    ui::Text& count = Label(screen, "Block Text", "", 48.0f, kWhite);
    ui::RectOf(count).Place({0.5f, 1.0f}, {0.0f, -235.0f}, {700.0f, 70.0f});
    reward.blockText = &Bouncing(count.gameObject(), 1.15f);

    GameObject& holder = ui::CreateWidget("Blocks", &screen);
    ui::RectOf(holder).Place({0.5f, 0.5f}, {0.0f, -40.0f}, {kBlockCell, kBlockCell});
    auto& grid = holder.AddComponent<ui::GridLayoutGroup>();
    grid.cellSize = glm::vec2(kBlockCell);
    reward.blockHolder = &holder;
    // Captures nothing, so the stored function depends on no local of Build.
    reward.blockButtonPrefab = [](GameObject& parent, const BlockObj& entry) -> GameObject& {
        return ShownBlock(parent, entry);
    };

    OneMoreButton(screen, reward);
    ui::Text& tapText = Label(screen, "Continue Text", "点击任意处继续", 34.0f, kWhite);
    ui::RectOf(tapText).Place({0.5f, 0.0f}, {0.0f, 56.0f}, {600.0f, 56.0f});
    reward.continueText = &tapText.gameObject();
    ui::Button& next = ColouredButton(screen, "Continue", "继续 Continue", kContinue, 40.0f);
    ui::RectOf(next).Place({0.5f, 0.0f}, {0.0f, 110.0f}, {340.0f, 100.0f});
    next.onClick.AddListener([self] {
        if (self)
            self->CloseRewardScreen();
    });
    reward.continueButton = &next.gameObject();

    // Made after the screen's other children and stretched over the full area, to dim them while a
    // further video is being started.
    ui::Image& dark = ui::CreatePanel(screen, "Dark Panel", kDark, false);
    ui::RectOf(dark).Stretch();
    reward.darkPanel = &dark.gameObject();

    engine::ui::ModalScreen::On(root);
    // Has to follow the assignments above, since it hides the parts through those pointers. It
    // also deactivates the root, so the canvas must be activated again before a showing.
    reward.Reset();
    controller.videoWatchReward = &reward;
    return reward;
}

} // namespace RewardScreen
