#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <vector>

namespace engine {
class Camera;
class GameObject;
namespace ui {
class GridLayoutGroup;
class Text;
} // namespace ui
} // namespace engine
class BlockObj;
class InventoryController;
class ScaleBounce;

// The reward screen of a watched block video: a bouncing congratulations title, the newly
// unlocked blocks revealed one by one, then either the offer of one more video (with the
// "tap to continue" text) or, after a video asked for from this screen, the continue button.
// A tap on the screen while the reveal runs jumps to its end.
class VideoWatchReward : public engine::Component {
public:
    // Seconds of the reveal.
    static constexpr double titleBounceTime = 1.0;
    static constexpr double blockInterval = 0.5;
    static constexpr double afterBlocksTime = 1.0;
    static constexpr double continueTextDelay = 1.5;
    static constexpr double offerBounceDelay = 4.5;
    static constexpr double offerBounceTime = 0.5;
    static constexpr float offerSettleTime = 2.0f;
    static constexpr double darkPanelTime = 2.0;
    static constexpr float shownBlockScale = 1.5f;
    // Cell width of the row of blocks; the row is this much per block.
    static constexpr float blockSlotWidth = 200.0f;

    // Makes one shown block (a raw image for the icon) under the holder.
    using BlockFactory =
        std::function<engine::GameObject&(engine::GameObject& holder, const BlockObj& entry)>;

    // Set when the scene is built.
    engine::GameObject* rewardScreen = nullptr;
    InventoryController* inventoryController = nullptr;
    engine::GameObject* directionalLight = nullptr;
    engine::GameObject* worldSpaceCanvas = nullptr;
    engine::GameObject* screenSpaceCanvas = nullptr;
    engine::GameObject* playerControls = nullptr;
    engine::GameObject* blockHolder = nullptr; // carries a grid layout
    engine::Camera* renderCamera = nullptr;
    BlockFactory blockButtonPrefab;
    ScaleBounce* unlockMoreBlocksButton = nullptr;
    ScaleBounce* congratulations = nullptr;
    ScaleBounce* blockText = nullptr; // carries the "N 方块解锁" label
    engine::GameObject* continueText = nullptr;
    engine::GameObject* continueButton = nullptr;
    engine::GameObject* darkPanel = nullptr;

    // State.
    std::vector<engine::GameObject*> blockButtons;
    std::vector<BlockObj*> blockObjs;
    bool firstClick = true;
    bool unlockButtonEnabled = true; // the one-more-video offer is live
    bool secondVideo = false;
    bool videoFromRewardScreen = false;

    void OnEnable() override;
    void Start() override;
    // The back key acts as a tap on the screen.
    void Update() override;

    // `fromRewardScreen`: the video was asked for on this screen, so no further one is offered.
    void ShowRewardScreen(const std::vector<BlockObj*>& unlocked, bool fromRewardScreen);
    // The one-more button: ignored unless the offer is live.
    void UnlockMoreBlocks();
    // A tap on the screen or the continue button: closes the screen once the continue text or
    // button shows, and otherwise jumps to the end of the reveal.
    void CloseRewardScreen();
    void Reset();

    bool Showing() const;
    bool RevealRunning() const;
    // The grid's left inset for a row of `count` blocks.
    static float LeftInsetFor(int count, float current);

private:
    engine::Routine RevealRewards();
    engine::Routine OfferOneMore();
    engine::Routine ShowDarkPanel();
    void ClearBlocks();
    void HideWorld(bool hidden);
    void SkipToEnd();
    engine::ui::GridLayoutGroup* Grid() const;

    engine::RoutineHandle reveal_;
};
