/*
 * Runs the block inventory: the palette of catalogue buttons, the quick bar, the unlock offers,
 * the menu and the back key. Start sorts the catalogue, unlocks the starter blocks and fills the
 * quick bar, while the palette buttons may follow over later frames; whatever needs them earlier
 * calls FinishPalette. A press on a palette button goes through SetSelectionButton, which either
 * offers an unlock or fills the slot and equips the entry through SelectBlockPress. Lock states
 * and video counters live in Serialization, and the buttons only mirror them.
 */
#include "inventory/InventoryController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Toggle.h"
#include "game/RuMessageBox.h"
#include "game/parent/ParentSettings.h"
#include "inventory/BlockUIItem.h"
#include "inventory/InventoryVideoIcon.h"
#include "inventory/MenuIcons.h"
#include "persistence/Serialization.h"
#include "player/PlayerController.h"
#include "publisher/PublisherBridge.h"
#include "publisher/PublisherMessages.h"
#include "world/BlockObj.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kLog = "inventory";
constexpr glm::vec4 kLockedTint{1.0f, 1.0f, 1.0f, 0.5f};
constexpr glm::vec4 kWhite{1.0f};
constexpr std::array<BlockType, 4> kStarterTypes = {BlockType::GrassBlock, BlockType::Sand,
                                                    BlockType::Gravel, BlockType::GravelGrass};
constexpr std::array<BlockCategory, 4> kBlockCategories = {
    BlockCategory::Basic, BlockCategory::Special, BlockCategory::Flower, BlockCategory::House};

bool IsStarter(BlockType type) {
    return std::find(kStarterTypes.begin(), kStarterTypes.end(), type) != kStarterTypes.end();
}

std::string_view NameOf(const BlockObj* entry) {
    return entry ? BlockTypeName(entry->type) : std::string_view("nothing");
}

} // namespace

// Stable, so entries that need the same number of videos keep their catalogue order. The quick bar
// and the tab pictures pick entries by position and rely on that.
void InventoryController::SortCatalogue(std::vector<BlockObj*>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const BlockObj* a, const BlockObj* b) {
        return a->videosToUnlock < b->videosToUnlock;
    });
}

// Goes round Basic, Flower, House, Special and back to Basic; None stays None.
BlockCategory InventoryController::NextCategory(BlockCategory category) {
    switch (category) {
    case BlockCategory::Basic:
        return BlockCategory::Flower;
    case BlockCategory::Flower:
        return BlockCategory::House;
    case BlockCategory::House:
        return BlockCategory::Special;
    case BlockCategory::Special:
        return BlockCategory::Basic;
    default:
        return BlockCategory::None;
    }
}

void InventoryController::Awake() {
    instance = this;
    // The handler holds a weak reference, so a message that arrives after this object is gone does
    // nothing.
    PublisherMessages::SetHandler("NoVideosAvailable", [self = engine::Weak<InventoryController>(
                                                            this)](const std::string& text) {
        if (self)
            self->NoVideosAvailable(text);
    });
}

void InventoryController::OnDestroy() {
    // If another controller has taken over as the instance, the handler is that one's and must
    // stay registered.
    if (instance != this)
        return;
    instance = nullptr;
    PublisherMessages::ClearHandler("NoVideosAvailable");
}

void InventoryController::Start() {
    // Comes before the palette, because the buttons subtract these counters from the videos an
    // entry needs.
    LeaveFirstVideoCountersThatUnlockedNothing();
    BuildPalette();
    allBlocksUnlocked = false;
    allDragonsUnlocked = false;
}

// A counter of 1 (or none) goes back to 0 when nothing it paid for is unlocked, as the store's
// first-video reset does; a counter that did unlock something stays, or the child's next video
// would count again for blocks already earned and unlock nothing.
void InventoryController::LeaveFirstVideoCountersThatUnlockedNothing() {
    for (BlockCategory category : kBlockCategories) {
        const int counter = Serialization::GetVideosWatched(category);
        // A counter of 2 or more is kept without a check; 1 and negative values go on to the test
        // below.
        if (counter == 0 || counter > 1)
            continue;
        const bool paidFor = std::any_of(blockObjs.begin(), blockObjs.end(), [&](BlockObj* entry) {
            return entry->category == category && entry->videosToUnlock >= 1 &&
                   entry->CheckIfUnlocked();
        });
        if (!paidFor)
            Serialization::SetVideosWatched(0, category);
    }
}

void InventoryController::BuildPalette() {
    // Sorted before the copy is taken, so positions mean the same entry in both lists.
    SortCatalogue(blockObjs);
    blockObjsList = blockObjs;
    blockButtons.clear();
    ponyButtons.clear();
    buttonsMade_ = 0;
    // 112 buttons were 1 to 2 ms of the first world frame. What they show is settled now all the
    // same, in the order it always was: the models (see ShowBlockIcon), the icons' turns to be
    // drawn and the starter unlocks.
    settled_ = icons && renderCam && blockButtonPrefab &&
               std::ranges::none_of(blockObjsList,
                                    [](const BlockObj* entry) { return entry->rt != nullptr; });
    // One entry that already has a render texture, or a missing queue, camera or prefab, sends the
    // whole palette down the immediate path.
    if (settled_) {
        for (BlockObj* entry : blockObjsList) {
            entry->MenuIconTexture();
            entry->MakeAndDropModel();
            QueueIcon(*entry);
            // Unlocked here and not with the buttons, because the quick bar is filled in this same
            // call and refuses locked entries.
            if (IsStarter(entry->type))
                Serialization::SetBlockUnlocked(*entry, true);
        }
        StartRoutine(MakeButtonsOverFrames());
    } else {
        FinishPalette();
    }
    BuildCreatureButtons();
    LogPalette();
    // Comes last: both branches above have dealt with the starter unlocks by now.
    FillQuickBar();
}

void InventoryController::FinishPalette() {
    // The full list size is more than enough for what is left; MakeNextButtons stops at the end,
    // so calling this again costs nothing.
    MakeNextButtons(blockObjsList.size());
}

engine::Routine InventoryController::MakeButtonsOverFrames() {
    // A wait for the next frame started before this frame's Update would end in this frame.
    co_await engine::EndOfFrame{};
    // FinishPalette may make the rest during a wait. The next batch then finds nothing to do and
    // the loop ends.
    while (buttonsMade_ < blockObjsList.size()) {
        co_await engine::NextFrame{};
        MakeNextButtons(paletteButtonsPerFrame);
    }
}

void InventoryController::MakeNextButtons(std::size_t count) {
    if (buttonsMade_ >= blockObjsList.size())
        return;
    // The camera is on for the whole batch, since an icon that cannot be queued is drawn while its
    // button is made.
    if (renderCam)
        renderCam->SetEnabled(true);
    // The index moves on before the button is made, so each entry gets one turn and a later batch
    // carries on behind it.
    for (; count > 0 && buttonsMade_ < blockObjsList.size(); --count)
        MakePaletteButton(*blockObjsList[buttonsMade_++]);
    if (renderCam)
        renderCam->SetEnabled(false);
}

void InventoryController::LogPalette() const {
    std::string byVideo;
    int unlocked = 0;
    for (const BlockObj* entry : blockObjsList) {
        if (!entry->CheckIfUnlocked())
            continue;
        ++unlocked;
        // Only unlocked entries that cost at least one video are listed by name; the free ones are
        // just counted.
        if (entry->videosToUnlock > 0)
            byVideo += (byVideo.empty() ? "" : ", ") + std::string(NameOf(entry));
    }
    engine::log::Info(kLog, "palette built: {} blocks, {} unlocked{}{}", blockObjsList.size(),
                      unlocked, byVideo.empty() ? "" : "; by video: ", byVideo);
}

void InventoryController::MakePaletteButton(BlockObj& entry) {
    if (!blockButtonPrefab)
        return;
    // The holder is null for an entry without one of the four block categories, so the prefab
    // function has to cope with that.
    engine::GameObject& button = blockButtonPrefab(HolderOf(entry.category), entry);
    if (auto* image = button.GetComponentInChildren<engine::ui::RawImage>(true)) {
        if (renderCam)
            ShowBlockIcon(entry, *image);
        if (auto* press = button.GetComponent<engine::ui::Button>(); press) {
            press->SetTargetGraphic(image);
            auto* marks = button.GetComponent<InventoryVideoIcon>();
            engine::Weak<InventoryController> self(this);
            // The entry is captured by reference and has to outlive its button. The slot is read
            // at the press, so the entry goes to the slot selected then, not to the one selected
            // when the button was made.
            press->onClick.AddListener([self, &entry, marks] {
                if (self)
                    self->SetSelectionButton(&entry, self->selectedPos);
                if (marks)
                    marks->HideNewIcon();
            });
        }
    }
    // Stored before ShowLockState, which finds the button through this map. The type is the key,
    // so a second entry of the same type would replace the first one's button here.
    blockButtons[entry.type] = &button;
    // On the immediate path the unlock has to come before the state is read below, or a starter
    // would show as locked.
    if (!settled_ && IsStarter(entry.type))
        Serialization::SetBlockUnlocked(entry, true);
    ShowLockState(entry, Serialization::GetBlockUnlocked(entry, false));
}

// The icon is drawn a little later (see MenuIcons). Its model is made and dropped here all the
// same, where the icons were always drawn: making it may draw from the global generator (a
// torch's flame seeds its sparks), and a seeded run must draw the same numbers in the same order.
void InventoryController::ShowBlockIcon(BlockObj& entry, engine::ui::RawImage& image) {
    // BuildPalette has already made the model and queued the drawing; doing it again would draw
    // extra random numbers and queue the icon twice.
    if (settled_) {
        image.texture = entry.MenuIconTexture();
        return;
    }
    // Drawn at once, which relies on the caller having switched the camera on and checked that it
    // exists.
    if (!icons || entry.rt) {
        entry.CreateMenuIcon(*renderCam, image);
        return;
    }
    image.texture = entry.MenuIconTexture();
    entry.MakeAndDropModel();
    QueueIcon(entry);
}

void InventoryController::QueueIcon(BlockObj& entry) {
    // The drawing runs later, when the entry or the camera may be gone, hence the weak references.
    // The caller makes sure that the queue itself exists.
    icons->Queue(
        [entry = engine::Weak<BlockObj>(&entry), camera = engine::Weak<engine::Camera>(renderCam)] {
            if (!entry || !camera)
                return;
            camera->SetEnabled(true);
            entry->DrawMenuIcon(*camera);
            camera->SetEnabled(false);
        });
}

engine::GameObject* InventoryController::HolderOf(BlockCategory category) const {
    switch (category) {
    case BlockCategory::Basic:
        return basicBlockButtonHolder;
    case BlockCategory::Special:
        return specialBlockButtonHolder;
    case BlockCategory::Flower:
        return flowerBlockButtonHolder;
    case BlockCategory::House:
        return houseBlockButtonHolder;
    default:
        return nullptr;
    }
}

// White without a badge only for what is unlocked; a locked entry keeps its tint and counts
// the videos still missing, 0 when the counter has passed it without flagging it.
void InventoryController::ShowLockState(const BlockObj& entry, bool unlocked) const {
    // A button that is not built yet can be skipped, because MakePaletteButton reads the stored
    // state when it makes it.
    engine::GameObject* button = BuiltButton(entry.type);
    if (!button)
        return;
    if (auto* image = button->GetComponentInChildren<engine::ui::RawImage>(true))
        image->color = unlocked ? kWhite : kLockedTint;
    auto* marks = button->GetComponent<InventoryVideoIcon>();
    if (!marks)
        return;
    // An entry that needs 3 videos shows 2 after one video and 0 after five.
    if (unlocked)
        marks->HideVideoIcon();
    else
        marks->SetVideosLeft(
            std::max(0, entry.videosToUnlock - Serialization::GetVideosWatched(entry.category)));
}

engine::GameObject* InventoryController::BlockButton(BlockType type) {
    // The button asked for may still be waiting for its frame, so the rest are made now.
    // BuiltButton only looks and can return null for that reason.
    FinishPalette();
    return BuiltButton(type);
}

engine::GameObject* InventoryController::BuiltButton(BlockType type) const {
    auto found = blockButtons.find(type);
    return found == blockButtons.end() ? nullptr : found->second;
}

// Slot 0 comes last, so the game starts with slot 0 selected and its entry in the hand.
void InventoryController::FillQuickBar() {
    const int slots = static_cast<int>(std::min(selectionButtons.size(), blockObjs.size()));
    // Silences the line per slot; a single summary is logged after the loop.
    quiet_ = true;
    // Runs from the highest slot down, over four slots at most: with two slots it fills 1 and then
    // 0, and with none it does not run.
    for (int slot = std::min(slots, 4) - 1; slot >= 0; --slot)
        SetSelectionButton(blockObjs[static_cast<std::size_t>(slot)], slot);
    quiet_ = false;
    std::string held;
    for (const BlockUIItem* item : selectionButtons)
        held +=
            (held.empty() ? "" : ", ") + std::string(NameOf(item ? item->CurrentBlock : nullptr));
    const PlayerController* player = Player();
    engine::log::Info(kLog, "quick bar: {}; slot {} selected, {} equipped", held, selectedPos + 1,
                      NameOf(player ? player->currentBlockObj : nullptr));
}

void InventoryController::SelectBlockPress(int slot) {
    // Slots count from 0 here and from 1 in the log. A number out of range or an unset slot
    // changes nothing.
    if (slot < 0 || slot >= static_cast<int>(selectionButtons.size()) ||
        !selectionButtons[static_cast<std::size_t>(slot)])
        return;
    BlockUIItem& item = *selectionButtons[static_cast<std::size_t>(slot)];
    if (PlayerController* player = Player())
        player->SetEquippedBlock(item.CurrentBlock);
    selectedPos = slot;
    // Set without notifying, so a selection made by key or by code does not fire the toggle's own
    // listeners.
    if (item.Button)
        item.Button->SetIsOnWithoutNotify(true);
    if (!quiet_)
        engine::log::Info(kLog, "slot {} selected: {} equipped", slot + 1,
                          NameOf(item.CurrentBlock));
}

void InventoryController::SetSelectionButton(BlockObj* entry, int slot) {
    if (!entry || slot < 0 || slot >= static_cast<int>(selectionButtons.size()))
        return;
    // A locked entry leaves the slot and the equipped block as they were, whatever the answer to
    // the offer will be.
    if (!entry->CheckIfUnlocked()) {
        OfferUnlock(*entry);
        return;
    }
    selectionButtons[static_cast<std::size_t>(slot)]->SetBlock(entry);
    if (!quiet_)
        engine::log::Info(kLog, "{} put into slot {}", NameOf(entry), slot + 1);
    // Selecting the slot is what puts the new entry into the player's hand, even if the slot was
    // selected before.
    SelectBlockPress(slot);
}

void InventoryController::OfferUnlock(const BlockObj& entry) {
    if (ParentSettings::VideosHidden()) {
        engine::log::Info(kLog, "{} is locked; the unlock offer is hidden", NameOf(&entry));
        return;
    }
    engine::log::Info(kLog, "{} is locked ({} of {} {} videos): unlock offer", NameOf(&entry),
                      Serialization::GetVideosWatched(entry.category), entry.videosToUnlock,
                      BlockCategoryName(entry.category));
    // Copied into the callback, since the answer comes later and should not depend on the entry.
    const std::string category(BlockCategoryName(entry.category));
    RuMessageBox::Show(
        std::string(unlockOfferTitle), std::string(unlockOfferText), RuMsgBoxType::ADVERT,
        [self = engine::Weak<InventoryController>(this), category](RuMsgBoxResponse answer) {
            if (self && answer == RuMsgBoxResponse::ADVERT)
                self->PlayVideo(category);
        });
}

bool InventoryController::IsOpen() const {
    return InventoryPanel && InventoryPanel->activeSelf();
}

void InventoryController::ToggleInventory() {
    // Sent on closing as well as on opening.
    PublisherBridge::Send("ADShowNative", nativeAdvertSlot);
    const bool open = !IsOpen();
    // The buttons come before DrawAll, because making them can queue more icons. In the other
    // order those would still be undrawn when the menu shows.
    if (open)
        FinishPalette();
    if (open && icons)
        icons->DrawAll();
    if (InventoryPanel)
        InventoryPanel->SetActive(open);
    if (playerInteraction)
        playerInteraction->SetActive(!open);
    for (engine::GameObject* object : hiddenWhileOpen)
        if (object)
            object->SetActive(!open);
    // Either way of toggling clears the news mark; StepNews sets it again after its interval.
    if (exclamationMark)
        exclamationMark->SetActive(false);
    engine::log::Info(kLog, "inventory {}", open ? "opened" : "closed");
}

void InventoryController::GetBlockRender(engine::GameObject& button, int index) {
    // The first call sets the starting categories, even if the index or the camera then turns out
    // to be unusable.
    if (blockCategory == BlockCategory::None) {
        blockCategory = BlockCategory::Basic;
        nextVideoCategory = BlockCategory::Basic;
    }
    if (index < 0 || index >= static_cast<int>(blockObjs.size()) || !renderCam)
        return;
    auto* image = button.GetComponentInChildren<engine::ui::RawImage>(true);
    if (!image)
        return;
    renderCam->SetEnabled(true);
    blockObjs[static_cast<std::size_t>(index)]->CreateMenuIcon(*renderCam, *image);
    renderCam->SetEnabled(false);
    // Plain white, so a tab picture does not carry the tint of a locked entry.
    image->color = glm::vec4(1.0f);
    if (auto* selectable = button.GetComponentInChildren<engine::ui::Selectable>(true))
        selectable->SetTargetGraphic(image);
}

int InventoryController::NumberBlocksInCategory(BlockCategory category) const {
    // None counts as no category, even if some entries carry it.
    if (category == BlockCategory::None)
        return 0;
    return static_cast<int>(
        std::count_if(blockObjs.begin(), blockObjs.end(),
                      [category](const BlockObj* entry) { return entry->category == category; }));
}

void InventoryController::Update() {
    StepNews(engine::Time::deltaTime());
    // During the tutorial its steps open and close the menu, so a child cannot leave one early.
    if (!isTutorial && engine::Input::GetButtonDown("Inventory") && MenuButtonReachable())
        ToggleInventory();
    constexpr std::array<engine::Key, 4> slotKeys = {engine::Key::Alpha1, engine::Key::Alpha2,
                                                     engine::Key::Alpha3, engine::Key::Alpha4};
    // The number keys are not held back by the tutorial or by an open menu.
    for (std::size_t slot = 0; slot < slotKeys.size(); ++slot)
        if (engine::Input::GetKeyDown(slotKeys[slot]))
            SelectBlockPress(static_cast<int>(slot));
    HandleBackKey();
    // Cleared at the end, so a flag set between two updates is still seen by the whole of the next
    // one and no longer.
    videoFromRewardScreen = false;
    videoFromHatchScreen = false;
}

// The menu button opens the menu over the bare world and closes it while it is on top; under
// another screen (a box, the settings, the reward screen) it does nothing.
bool InventoryController::MenuButtonReachable() const {
    if (!engine::ui::ModalScreen::AnyUp())
        return true;
    // The open menu is itself a screen, so it has to be the topmost one for the button to close
    // it.
    return InventoryPanel && IsOpen() && engine::ui::ModalScreen::On(*InventoryPanel).IsTopmost();
}

// While the menu is open the clock keeps running, so the mark shows as soon as it closes.
void InventoryController::StepNews(float dt) {
    timeSinceNews += dt;
    if (timeSinceNews >= timeBetweenNews && !IsOpen()) {
        // Starts again from 0 without carrying the excess over: with an interval of 60, a clock
        // that reached 70 behind an open menu still waits a full 60 for the next mark.
        timeSinceNews = 0.0f;
        if (exclamationMark)
            exclamationMark->SetActive(true);
    }
}

// One press goes to one place: the menu when it is the topmost screen, the quit box only when
// no screen is up (a box, the settings or the reward screen take their own presses).
void InventoryController::HandleBackKey() {
    if (isTutorial || engine::XRSettings::enabled)
        return;
    // An open menu ends the handling here even when another screen lies over it and the press is
    // not taken, so the quit box cannot come up from the menu.
    if (InventoryPanel && IsOpen()) {
        if (engine::ui::ModalScreen::On(*InventoryPanel).TakeBackPress())
            ToggleInventory();
        return;
    }
    // The dialog test comes first, so with a box showing the press is not claimed for the world.
    if (RuMessageBox::IsShowingDialog() || !engine::ui::ModalScreen::TakeWorldBackPress())
        return;
    engine::log::Info(kLog, "back key: quit box");
    RuMessageBox::Show(std::string(quitTitle), std::string(quitText), RuMsgBoxType::YES_NO,
                       [self = engine::Weak<InventoryController>(this)](RuMsgBoxResponse answer) {
                           if (self)
                               self->OnQuitAnswered(answer);
                       });
}

void InventoryController::OnQuitAnswered(RuMsgBoxResponse answer) {
    // Any answer but YES, whatever its kind, keeps the game running.
    if (answer != RuMsgBoxResponse::YES)
        return;
    engine::log::Info(kLog, "quit from the quit box");
    if (engine::Engine::HasCurrent())
        engine::Engine::Current().Quit();
}

PlayerController* InventoryController::Player() const {
    // Falls back to the shared player when none is assigned. That can be null too, so callers test
    // the result.
    return playerController ? playerController : PlayerController::PlayerCont;
}
