#pragma once

#include "creatures/Creature.h"
#include "engine/core/Component.h"
#include "game/RuMsgBoxTypes.h"
#include "world/BlockCategory.h"
#include "world/BlockType.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Transform;
namespace ui {
class Button;
class RawImage;
} // namespace ui
} // namespace engine
class BlockObj;
class BlockUIItem;
class CreatureManager;
class EggController;
class MenuIcons;
class PlayerController;
class VideoWatchReward;

// The in-game menu and the unlock economy of the block catalogue. It builds one icon button per
// catalogue entry under its category's tab, keeps the four quick-bar slots and equips the
// selected slot's entry in the player's hand, shows what is locked (a half see-through icon with
// a badge counting the videos still needed), and runs the block videos: which category a video
// counts for, the unlocks a watched video brings and the reward screen that shows them.
class InventoryController : public engine::Component {
public:
    static constexpr float timeBetweenNews = 300.0f; // seconds between raises of the mark
    static constexpr const char* nativeAdvertSlot = "109";
    // At most this many entries are flagged by one video.
    static constexpr int maxUnlocksPerVideo = 4;

    // Makes one palette button (a raw image for the icon, a button, an InventoryVideoIcon)
    // under the given holder; the name is the entry's type, so input scripts can press it.
    using ButtonFactory =
        std::function<engine::GameObject&(engine::GameObject* holder, const BlockObj& entry)>;
    // The same for one creature button, named after the kind.
    using CreatureButtonFactory =
        std::function<engine::GameObject&(engine::GameObject* holder, Creature::CreatureType type)>;

    // Set when the scene is built.
    std::vector<BlockUIItem*> selectionButtons; // the quick-bar slots; at least four
    std::vector<BlockObj*> blockObjs;           // the catalogue; sorted when the palette is built
    ButtonFactory blockButtonPrefab;
    CreatureButtonFactory ponyButtonPrefab;
    engine::GameObject* basicBlockButtonHolder = nullptr;
    engine::GameObject* specialBlockButtonHolder = nullptr;
    engine::GameObject* flowerBlockButtonHolder = nullptr;
    engine::GameObject* houseBlockButtonHolder = nullptr;
    engine::GameObject* ponyBlockButtonHolder = nullptr; // the creature tab's buttons
    engine::GameObject* InventoryPanel = nullptr;        // active = menu open
    engine::Camera* renderCam = nullptr;
    engine::Camera* ponyRenderCam = nullptr;
    PlayerController* playerController = nullptr; // PlayerController::PlayerCont when empty
    engine::GameObject* screenSpaceCanvas = nullptr;
    engine::GameObject* worldSpaceCanvas = nullptr;
    engine::GameObject* playerControls = nullptr;
    engine::GameObject* directionalLight = nullptr;
    engine::GameObject* playerInteraction = nullptr; // the build controls, hidden with the menu
    // Other HUD buttons the open menu would overlap (the settings corner), hidden with it too.
    std::vector<engine::GameObject*> hiddenWhileOpen;
    engine::GameObject* exclamationMark = nullptr;
    VideoWatchReward* videoWatchReward = nullptr;
    CreatureManager* creatureManager = nullptr;
    MenuIcons* icons = nullptr; // draws the icons over the first frames; without, all at once
    const engine::Transform* playerTransform = nullptr; // where summoned dragons come to
    EggController* eggController = nullptr;
    // A tutorial sequence runs: the back key and the menu button are the tutorial's then.
    bool isTutorial = false;

    // Runtime state.
    std::vector<BlockObj*> blockObjsList;
    std::map<BlockType, engine::GameObject*> blockButtons;
    std::map<Creature::CreatureType, engine::GameObject*> ponyButtons;
    int selectedPos = 0;
    BlockCategory blockCategory = BlockCategory::None;     // what the current video counts for
    BlockCategory nextVideoCategory = BlockCategory::None; // what a "None" request uses next
    float timeSinceNews = 0.0f;
    bool videoFromRewardScreen = false;
    bool videoFromHatchScreen = false;
    bool allBlocksUnlocked = false;
    bool allDragonsUnlocked = false;

    static InventoryController* Instance() { return instance; }

    // Stable sort by videosToUnlock: equal prices keep their scene order.
    static void SortCatalogue(std::vector<BlockObj*>& entries);
    // The category after `category` in the video rotation Basic, Flower, House, Special;
    // None stays None.
    static BlockCategory NextCategory(BlockCategory category);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The palette, built once at start: buttons, lock display, then the quick-bar fill. With the
    // icons drawn over frames (MenuIcons) the buttons follow a few a frame, under the loading
    // overlay; opening the menu or asking for a button finishes them.
    void BuildPalette();
    static constexpr std::size_t paletteButtonsPerFrame = 16;
    void FinishPalette();
    // Equips the entry of quick-bar slot `slot` and marks the slot selected.
    void SelectBlockPress(int slot);
    // Puts an unlocked entry into the slot and equips it; offers a video for a locked one.
    void SetSelectionButton(BlockObj* entry, int slot);
    void ToggleInventory();
    bool IsOpen() const;
    // Renders the icon at sorted position `index` onto the raw image in `button`'s children
    // (-1: none); the first call settles the video category state on Basic.
    void GetBlockRender(engine::GameObject& button, int index);
    int NumberBlocksInCategory(BlockCategory category) const;
    engine::GameObject* BlockButton(BlockType type);

    // The creature tab: one button per dragon kind, white when owned and black when not.
    // Renders a dragon of the kind onto the raw image in `button`'s children, after putting
    // `button` under `parent`.
    void GetCreatureRender(Creature::CreatureType type, engine::GameObject& parent,
                           engine::GameObject& button);
    // A hatched kind: its button white with the new tag, and the dragon summoned.
    void SetCreatureButton(Creature::CreatureType type, bool unlocked);
    // An owned kind offers to summon it; a locked one offers an egg video.
    void CreatureIconPress(Creature::CreatureType type);
    // The offer of an egg video, for a locked dragon's button and the menu's egg button.
    void OfferEgg();
    void PlaceCreature(Creature::CreatureType type);
    engine::GameObject* CreatureButton(Creature::CreatureType type) const;

    // Egg videos: the egg screen opens when one is watched to the end.
    void WatchCreatureEggVideo();
    void PlayHatchScreenVideo();
    void ShowCreatureEgg();

    // Block videos. `categoryName` is "Basic", "Special", "Flower", "House" or "None" (the next
    // category in rotation that still has a locked entry).
    void PlayVideo(std::string_view categoryName);
    void PlayRewardScreenVideo(std::string_view categoryName);
    bool HasLockedBlocks(BlockCategory category) const;
    // A finished video's reward; "Voxel" counts the video and unlocks, "Egg" opens the egg
    // screen, other tags do nothing.
    void VideoWatched(std::string_view tag);
    // The counting and unlocking of a block video, without the reward screen. Returns the
    // entries unlocked now.
    std::vector<BlockObj*> UnlockBlock();
    // The publisher's service has no video to show.
    void NoVideosAvailable(const std::string& text);

    // Texts of the boxes, for the tests.
    static constexpr std::string_view unlockOfferTitle = "解锁方块";
    static constexpr std::string_view unlockOfferText = "你想免费解锁方块嘛?";
    static constexpr std::string_view quitTitle = "退出?";
    static constexpr std::string_view quitText = "确定要退出游戏嘛?";
    static constexpr std::string_view blocksTitle = "方块";
    static constexpr std::string_view allUnlockedText = "你已经解锁全部方块!";
    static constexpr std::string_view categoryUnlockedText = "你已经解锁全部方块.";
    static constexpr std::string_view noVideoTitle = "Video Ads";
    static constexpr std::string_view noVideoText = "No Videos available, please try again later";
    static constexpr std::string_view summonTitle = "召唤飞龙";
    static constexpr std::string_view summonText = "你想要召唤飞龙立马到身边嘛?";
    static constexpr std::string_view dragonOfferTitle = "解锁飞龙";
    static constexpr std::string_view dragonOfferText = "你想要解锁一条飞龙嘛?";
    static constexpr std::string_view allDragonsTitle = "恭喜!";
    static constexpr std::string_view allDragonsText = "你已经解锁全部飞龙了!";

private:
    void LeaveFirstVideoCountersThatUnlockedNothing();
    void MakePaletteButton(BlockObj& entry);
    void ShowBlockIcon(BlockObj& entry, engine::ui::RawImage& image);
    void QueueIcon(BlockObj& entry);
    void MakeNextButtons(std::size_t count);
    engine::Routine MakeButtonsOverFrames();
    engine::GameObject* BuiltButton(BlockType type) const;
    void ShowCreatureIcon(Creature::CreatureType type, engine::ui::RawImage& image);
    engine::GameObject* HolderOf(BlockCategory category) const;
    void ShowLockState(const BlockObj& entry, bool unlocked) const;
    void FillQuickBar();
    void StepNews(float dt);
    void HandleBackKey();
    bool MenuButtonReachable() const;
    void OnQuitAnswered(RuMsgBoxResponse answer);
    void OfferUnlock(const BlockObj& entry);
    BlockCategory PickCategory(BlockCategory requested);
    void RequestBlockVideo(BlockCategory category, bool fromRewardScreen);
    void OnBlockVideoFinished(bool watched, BlockCategory category, bool fromRewardScreen);
    bool EveryBlockUnlocked() const;
    void BuildCreatureButtons();
    void MakeCreatureButton(Creature::CreatureType type);
    void ColourCreatureButton(Creature::CreatureType type, bool unlocked) const;
    void OnEggVideoFinished(bool watched, bool fromHatchScreen);
    PlayerController* Player() const;

    void LogPalette() const;

    static inline InventoryController* instance = nullptr;
    bool quiet_ = false;          // the quick-bar fill logs once, as a whole
    std::size_t buttonsMade_ = 0; // of blockObjsList, in its order
    // The buttons come later: each entry's model was made, its icon queued and its starter
    // unlock given at once.
    bool settled_ = false;
};
