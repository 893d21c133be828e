/*
 * Runs the reward sequence after a video. ShowRewardScreen fills the holder with a block for each
 * unlocked entry and starts a routine that reveals the title, the count and the blocks in turn.
 * That routine ends either in a timed offer of one more video or in the continue button.
 * CloseRewardScreen skips the reveal at first and closes the screen once a continue text or button
 * is visible. The flag unlockButtonEnabled links these steps: the reveal, the offer, its press and
 * the skip all read it.
 */
#include "inventory/VideoWatchReward.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameAudioController.h"
#include "game/motion/ScaleBounce.h"
#include "game/parent/ParentSettings.h"
#include "inventory/InventoryController.h"
#include "world/BlockObj.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view kLog = "inventory";

// Both overloads ignore null, so a screen built without some of its parts still runs.
void SetShown(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void SetShown(ScaleBounce* bounce, bool shown) {
    if (bounce)
        bounce->gameObject().SetActive(shown);
}

// Reads the object's own flag, not whether its parents are active.
bool Shown(const engine::GameObject* object) {
    return object && object->activeSelf();
}

// The bounce stops before the scale is set, so that it cannot write over the resting size.
void StopAt(ScaleBounce* bounce, float scale) {
    if (!bounce)
        return;
    bounce->StopBounce();
    bounce->transform().SetLocalScale(glm::vec3(scale));
}

ScaleBounce* BounceOf(engine::GameObject* block) {
    return block ? block->GetComponent<ScaleBounce>() : nullptr;
}

} // namespace

void VideoWatchReward::OnEnable() {
    StopAllRoutines();
    firstClick = true;
    // After a video started from this screen the flag keeps its value, so a used offer is not
    // renewed.
    if (!videoFromRewardScreen)
        unlockButtonEnabled = true;
    secondVideo = false;
}

void VideoWatchReward::Start() {
    firstClick = true;
    unlockButtonEnabled = !videoFromRewardScreen;
    secondVideo = false;
}

void VideoWatchReward::Update() {
    // The back press follows the same path as a tap: first skip, then close.
    if (engine::ui::ModalScreen::On(gameObject()).TakeBackPress())
        CloseRewardScreen();
}

// Insets are set for one to four blocks; other counts keep the current one. Three blocks give 40,
// and six shown after them still use 40.
float VideoWatchReward::LeftInsetFor(int count, float current) {
    switch (count) {
    case 1:
        return 0.0f;
    case 2:
        return 10.0f;
    case 3:
        return 40.0f;
    case 4:
        return 50.0f;
    default:
        return current;
    }
}

engine::ui::GridLayoutGroup* VideoWatchReward::Grid() const {
    return blockHolder ? blockHolder->GetComponent<engine::ui::GridLayoutGroup>() : nullptr;
}

void VideoWatchReward::ShowRewardScreen(const std::vector<BlockObj*>& unlocked,
                                        bool fromRewardScreen) {
    videoFromRewardScreen = fromRewardScreen;
    if (!fromRewardScreen)
        unlockButtonEnabled = true;
    // The old blocks go before new ones are made, since blockButtons holds plain pointers to the
    // holder's children.
    ClearBlocks();
    // Copies the list but not the blocks, which must outlive the screen: UnlockMoreBlocks reads
    // the first one's category later.
    blockObjs = unlocked;

    SetShown(rewardScreen, true);
    HideWorld(true);
    GameAudioController::PauseMusic();
    SetShown(darkPanel, false);
    if (blockText) {
        blockText->SetEnabled(false);
        SetShown(blockText, false);
    }
    SetShown(unlockMoreBlocksButton, false);
    SetShown(continueButton, false);
    SetShown(continueText, false);

    // Entries must not be null. Without a holder or a builder no block is made, yet the count is
    // still shown and the reveal still runs.
    for (BlockObj* entry : blockObjs) {
        if (!blockHolder || !blockButtonPrefab)
            break;
        engine::GameObject& block = blockButtonPrefab(*blockHolder, *entry);
        if (auto* image = block.GetComponentInChildren<engine::ui::RawImage>(true)) {
            if (renderCamera)
                entry->CreateMenuIcon(*renderCamera, *image);
            image->raycastTarget = false;
        }
        auto& bounce = block.AddComponent<ScaleBounce>();
        bounce.smallScale = glm::vec3(shownBlockScale * 0.9f);
        bounce.normalScale = glm::vec3(shownBlockScale);
        bounce.largeScale = glm::vec3(shownBlockScale * 1.2f);
        bounce.bounceTime = 0.25f;
        block.transform().SetLocalScale(glm::vec3(shownBlockScale));
        // Hidden until its turn; RevealRewards or SkipToEnd activates it.
        block.SetActive(false);
        blockButtons.push_back(&block);
    }
    const int count = static_cast<int>(blockObjs.size());
    if (engine::ui::GridLayoutGroup* grid = Grid()) {
        grid->padding.left = LeftInsetFor(count, grid->padding.left);
        grid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
        // One column per block keeps them in a single row. An empty list still asks for one
        // column.
        grid->constraintCount = std::max(1, count);
    }
    if (blockText)
        if (auto* label = blockText->gameObject().GetComponentInChildren<engine::ui::Text>(true))
            label->text = std::to_string(count) + " 方块解锁";
    if (blockHolder)
        if (auto* rect = blockHolder->GetComponent<engine::ui::RectTransform>())
            rect->sizeDelta.x = static_cast<float>(count) * blockSlotWidth;

    std::string names;
    for (const BlockObj* entry : blockObjs)
        names += (names.empty() ? "" : ", ") + std::string(BlockTypeName(entry->type));
    engine::log::Info(kLog, "reward screen shown: {} {} ({}){}", count,
                      count == 1 ? "block" : "blocks", names,
                      unlockButtonEnabled ? ", one more video offered" : "");
    // Started last, because the reveal walks blockButtons and needs it complete.
    reveal_ = StartRoutine(RevealRewards());
}

void VideoWatchReward::ClearBlocks() {
    if (blockHolder) {
        // The pointers are copied first, as destroying a child would alter the list being walked.
        std::vector<engine::GameObject*> children;
        for (const auto& child : blockHolder->children())
            children.push_back(child.get());
        for (engine::GameObject* child : children)
            engine::DestroyImmediate(child);
    }
    blockButtons.clear();
}

void VideoWatchReward::HideWorld(bool hidden) {
    for (engine::GameObject* object :
         {directionalLight, worldSpaceCanvas, screenSpaceCanvas, playerControls})
        SetShown(object, !hidden);
}

// Each co_await hands control back to the game, so a skip can stop the sequence at any of these
// points. blockButtons is read again after the waits and must not be cleared while the loop below
// runs.
engine::Routine VideoWatchReward::RevealRewards() {
    if (congratulations) {
        congratulations->SetEnabled(true);
        SetShown(congratulations, true);
    }
    co_await engine::NextFrame{};
    if (congratulations)
        congratulations->StartBounce();
    co_await engine::WaitForSeconds{titleBounceTime};
    co_await engine::NextFrame{};
    if (congratulations)
        congratulations->StopBounce();
    if (blockText) {
        blockText->SetEnabled(true);
        SetShown(blockText, true);
    }

    for (std::size_t i = 0; i < blockButtons.size(); ++i) {
        co_await engine::WaitForSeconds{blockInterval};
        blockButtons[i]->SetActive(true);
        co_await engine::NextFrame{};
        // A block bounces until its successor appears. With three blocks, showing the second stops
        // the first, showing the third stops the second, and the code after the loop stops the
        // third.
        if (i > 0)
            if (ScaleBounce* previous = BounceOf(blockButtons[i - 1]))
                previous->StopBounce();
        if (ScaleBounce* current = BounceOf(blockButtons[i]))
            current->StartBounce();
    }
    co_await engine::WaitForSeconds{blockInterval};
    if (!blockButtons.empty())
        if (ScaleBounce* last = BounceOf(blockButtons.back()))
            last->StopBounce();
    co_await engine::WaitForSeconds{afterBlocksTime};

    // The parents' setting is read at this moment, so videos hidden during the reveal still
    // suppress the offer.
    if (unlockButtonEnabled && !ParentSettings::VideosHidden()) {
        co_await OfferOneMore();
    } else {
        SetShown(continueButton, true);
        firstClick = false;
    }
}

// The offer is live only until this ends; the one-more button then goes away, so a child never
// presses a button that does nothing.
engine::Routine VideoWatchReward::OfferOneMore() {
    SetShown(unlockMoreBlocksButton, true);
    co_await engine::WaitForSeconds{continueTextDelay};
    SetShown(continueText, true);
    co_await engine::WaitForSeconds{offerBounceDelay};
    if (unlockMoreBlocksButton) {
        unlockMoreBlocksButton->largeScale = glm::vec3(1.1f);
        unlockMoreBlocksButton->StartBounce();
    }
    co_await engine::WaitForSeconds{offerBounceTime};
    if (unlockMoreBlocksButton) {
        unlockMoreBlocksButton->StopBounce();
        engine::Transform& button = unlockMoreBlocksButton->transform();
        // Eases the button back to full size by closing a deltaTime share of the gap each frame:
        // at 1.1 with a step of 0.02 it moves to 1.098. The loop ends within 0.01 of full size, at
        // the time limit, or as soon as a press clears the flag; the line after it sets exactly 1.
        for (float settled = 0.0f;
             unlockButtonEnabled && settled < offerSettleTime && button.localScale().x > 1.01f;
             settled += engine::Time::deltaTime()) {
            const float x = button.localScale().x;
            button.SetLocalScale(glm::vec3(x + (1.0f - x) * engine::Time::deltaTime()));
            co_await engine::NextFrame{};
        }
        button.SetLocalScale(glm::vec3(1.0f));
    }
    unlockButtonEnabled = false;
    firstClick = false;
    SetShown(unlockMoreBlocksButton, false);
    engine::log::Info(kLog, "reward screen: the one-more offer has ended");
}

// Clearing the flag before the video is requested makes a second press return at the guard. The
// next video is asked for in the category of the first block shown, hence the check for an empty
// list.
void VideoWatchReward::UnlockMoreBlocks() {
    if (!unlockButtonEnabled || blockObjs.empty())
        return;
    firstClick = false;
    unlockButtonEnabled = false;
    secondVideo = true;
    engine::log::Info(kLog, "reward screen: one more video");
    if (inventoryController)
        inventoryController->PlayRewardScreenVideo(BlockCategoryName(blockObjs.front()->category));
    StartRoutine(ShowDarkPanel());
}

// The panel leaves after a fixed time and does not wait for the video to finish.
engine::Routine VideoWatchReward::ShowDarkPanel() {
    SetShown(darkPanel, true);
    co_await engine::WaitForSeconds{darkPanelTime};
    SetShown(darkPanel, false);
}

void VideoWatchReward::CloseRewardScreen() {
    if (Shown(continueText) || Shown(continueButton)) {
        firstClick = true;
        // Destroys the blocks and empties blockButtons, so the loop in Reset finds no stale
        // pointers.
        ClearBlocks();
        Reset();
        HideWorld(false);
        GameAudioController::ResumeMusic();
        engine::log::Info(kLog, "reward screen closed");
        return;
    }
    SkipToEnd();
}

void VideoWatchReward::SkipToEnd() {
    // Must come first, or the waiting reveal would resume and bounce parts already put at rest. It
    // also ends the offer's countdown, so after a skip the button stays until it is pressed or the
    // screen closes.
    StopAllRoutines();
    if (congratulations) {
        StopAt(congratulations, 1.0f);
        SetShown(congratulations, true);
    }
    SetShown(blockText, true);
    for (engine::GameObject* block : blockButtons) {
        block->SetActive(true);
        StopAt(BounceOf(block), shownBlockScale);
    }
    // Either branch makes a continue part visible, so the next call to CloseRewardScreen closes
    // instead of skipping again.
    if (unlockButtonEnabled) {
        SetShown(unlockMoreBlocksButton, true);
        StopAt(unlockMoreBlocksButton, 1.0f);
        SetShown(continueText, true);
    } else {
        SetShown(continueButton, true);
    }
    firstClick = false;
    engine::log::Info(kLog, "reward screen: reveal skipped to its end");
}

void VideoWatchReward::Reset() {
    if (congratulations) {
        congratulations->transform().SetLocalScale(glm::vec3(1.0f));
        SetShown(congratulations, false);
    }
    SetShown(blockText, false);
    for (engine::GameObject* block : blockButtons)
        block->SetActive(false);
    SetShown(unlockMoreBlocksButton, false);
    SetShown(continueButton, false);
    SetShown(continueText, false);
    SetShown(rewardScreen, false);
    // Deactivates the component's own object too, so OnEnable prepares the flags at the next
    // activation.
    gameObject().SetActive(false);
}

// Both the own object and the screen panel must be active; without a panel the object alone
// decides.
bool VideoWatchReward::Showing() const {
    return gameObject().activeSelf() && (!rewardScreen || rewardScreen->activeSelf());
}

bool VideoWatchReward::RevealRunning() const {
    // The handle is tested first because it is empty until a reveal has been started.
    return reveal_ && engine::Engine::Current().scheduler().IsRunning(reveal_);
}
