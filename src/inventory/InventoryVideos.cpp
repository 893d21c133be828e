// The block-video side of the inventory: which category a video counts for, the request, and
// what a watched video unlocks.
#include "creatures/EggController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameConstants.h"
#include "game/RuMessageBox.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryVideoIcon.h"
#include "inventory/VideoWatchReward.h"
#include "persistence/Serialization.h"
#include "publisher/PublisherBridge.h"
#include "world/BlockObj.h"

#include <algorithm>

namespace {

constexpr std::string_view kLog = "inventory";
constexpr const char* kBlockVideoTag = "UnlockMoreBlocks";

std::string JoinNames(const std::vector<BlockObj*>& entries) {
    std::string names;
    for (const BlockObj* entry : entries) {
        if (!names.empty())
            names += ", ";
        names += BlockTypeName(entry->type);
    }
    return names;
}

} // namespace

void InventoryController::PlayRewardScreenVideo(std::string_view categoryName) {
    videoFromRewardScreen = true;
    PlayVideo(categoryName);
}

void InventoryController::PlayVideo(std::string_view categoryName) {
    const std::optional<BlockCategory> requested = ParseBlockCategory(categoryName);
    if (!requested) {
        engine::log::Warning(kLog, "no block category \"{}\" to play a video for", categoryName);
        return;
    }
    // The origin travels with the request: the answer comes in a later frame, after the
    // per-frame flag has been cleared.
    const bool fromRewardScreen = videoFromRewardScreen;
    const BlockCategory category = PickCategory(*requested);
    if (EveryBlockUnlocked() || category == BlockCategory::None) {
        engine::log::Info(kLog, "video for {}: every block is unlocked", categoryName);
        RuMessageBox::Show(std::string(blocksTitle), std::string(allUnlockedText));
    } else if (HasLockedBlocks(category)) {
        RequestBlockVideo(category, fromRewardScreen);
    } else {
        engine::log::Info(kLog, "video for {}: nothing left to unlock there",
                          BlockCategoryName(category));
        RuMessageBox::Show(std::string(blocksTitle), std::string(categoryUnlockedText));
    }
    allBlocksUnlocked = EveryBlockUnlocked();
}

// A named category is used as it is and the rotation continues after it. "None" takes the
// rotation's next category that still has something locked, trying each of the four once;
// None again when there is none.
BlockCategory InventoryController::PickCategory(BlockCategory requested) {
    if (blockCategory == BlockCategory::None) {
        blockCategory = BlockCategory::Basic;
        nextVideoCategory = BlockCategory::Basic;
    }
    BlockCategory category = requested;
    if (requested == BlockCategory::None) {
        BlockCategory candidate = nextVideoCategory;
        for (int tried = 0; tried < 4 && category == BlockCategory::None; ++tried) {
            if (HasLockedBlocks(candidate))
                category = candidate;
            else
                candidate = NextCategory(candidate);
        }
        if (category == BlockCategory::None)
            return category;
    }
    blockCategory = category;
    nextVideoCategory = NextCategory(category);
    return category;
}

bool InventoryController::HasLockedBlocks(BlockCategory category) const {
    return std::any_of(blockObjs.begin(), blockObjs.end(), [category](const BlockObj* entry) {
        return entry->category == category && !entry->CheckIfUnlocked();
    });
}

bool InventoryController::EveryBlockUnlocked() const {
    return std::all_of(blockObjs.begin(), blockObjs.end(),
                       [](const BlockObj* entry) { return entry->CheckIfUnlocked(); });
}

void InventoryController::RequestBlockVideo(BlockCategory category, bool fromRewardScreen) {
    engine::log::Info(kLog, "block video requested for {}{}", BlockCategoryName(category),
                      fromRewardScreen ? " (from the reward screen)" : "");
    PublisherBridge::Send("ADShowVideo", kBlockVideoTag, 1,
                          PublisherCompletion([self = engine::Weak<InventoryController>(this),
                                               category, fromRewardScreen](bool watched) {
                              if (self)
                                  self->OnBlockVideoFinished(watched, category, fromRewardScreen);
                          }));
}

void InventoryController::OnBlockVideoFinished(bool watched, BlockCategory category,
                                               bool fromRewardScreen) {
    engine::log::Info(kLog, "block video for {}: {}", BlockCategoryName(category),
                      watched ? "watched to the end" : "not watched, nothing changes");
    if (!watched)
        return;
    blockCategory = category;
    videoFromRewardScreen = fromRewardScreen;
    VideoWatched(GameConstants::VoxelVideoId);
}

void InventoryController::VideoWatched(std::string_view tag) {
    if (tag == GameConstants::EggVideoId) {
        if (eggController)
            eggController->StopAllRoutines();
        ShowCreatureEgg();
        return;
    }
    if (tag != GameConstants::VoxelVideoId)
        return;
    std::vector<BlockObj*> newly = UnlockBlock();
    if (newly.empty() || !videoWatchReward)
        return;
    videoWatchReward->gameObject().SetActive(true);
    videoWatchReward->StopAllRoutines();
    videoWatchReward->ShowRewardScreen(newly, videoFromRewardScreen);
}

// Flags, in sorted order, up to four locked entries of the video's category that the counter
// has reached. Reaching is "at or past" rather than "exactly at", so an entry left over by an
// earlier video (a fifth at one price) is flagged by the next one instead of never.
std::vector<BlockObj*> InventoryController::UnlockBlock() {
    std::vector<BlockObj*> newly;
    if (blockCategory == BlockCategory::None)
        return newly;
    const int counter = Serialization::GetVideosWatched(blockCategory) + 1;
    Serialization::SetVideosWatched(counter, blockCategory);
    for (BlockObj* entry : blockObjs) {
        const bool reached =
            Serialization::GetVideosWatched(entry->category) >= entry->videosToUnlock;
        if (reached && entry->category == blockCategory && !entry->CheckIfUnlocked() &&
            static_cast<int>(newly.size()) < maxUnlocksPerVideo) {
            Serialization::SetBlockUnlocked(*entry, true);
            newly.push_back(entry);
            if (engine::GameObject* button = BlockButton(entry->type))
                if (auto* marks = button->GetComponent<InventoryVideoIcon>())
                    marks->ShowNewIcon();
        }
        ShowLockState(*entry, entry->CheckIfUnlocked());
    }
    engine::log::Info(kLog, "{} video {} counted: {}", BlockCategoryName(blockCategory), counter,
                      newly.empty() ? std::string("nothing unlocked")
                                    : "unlocked " + JoinNames(newly));
    return newly;
}

void InventoryController::NoVideosAvailable(const std::string& text) {
    engine::log::Info(kLog, "no video available{}{}", text.empty() ? "" : ": ", text);
    RuMessageBox::Show(std::string(noVideoTitle), std::string(noVideoText));
}
