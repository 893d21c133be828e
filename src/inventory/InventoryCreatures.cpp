// The creature side of the inventory: the dragon buttons of the creature tab, summoning an
// owned dragon, and the egg videos that hatch new ones.
#include "creatures/CreatureManager.h"
#include "creatures/EggController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameConstants.h"
#include "game/RuMessageBox.h"
#include "game/parent/ParentSettings.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryVideoIcon.h"
#include "inventory/MenuIcons.h"
#include "persistence/Serialization.h"
#include "publisher/PublisherBridge.h"

namespace {

constexpr std::string_view kLog = "inventory";
// Both tints are fully opaque, so owned and locked dragons differ in colour only, never in how
// see-through the icon is.
constexpr glm::vec4 kOwned{1.0f};
constexpr glm::vec4 kLocked{0.0f, 0.0f, 0.0f, 1.0f};

} // namespace

// Without a button factory ponyButtons stays empty, and later lookups by kind simply find nothing.
// The camera is switched on around the whole loop because, when there is no icon queue, each icon
// is drawn inside the loop.
void InventoryController::BuildCreatureButtons() {
    if (!ponyButtonPrefab)
        return;
    if (ponyRenderCam)
        ponyRenderCam->SetEnabled(true);
    std::string owned;
    int count = 0;
    // The cast needs the kinds to be numbered from 0 to kindCount - 1 without gaps. Locked kinds
    // get a button too; only the count and the log text skip them.
    for (int index = 0; index < Creature::kindCount; ++index) {
        const auto type = static_cast<Creature::CreatureType>(index);
        MakeCreatureButton(type);
        if (!Serialization::GetCreatureUnlocked(type))
            continue;
        ++count;
        // The separator goes in front of every name but the first: one owned kind A gives "A", a
        // second one B makes it "A, B".
        owned += (owned.empty() ? "" : ", ") + std::string(CreatureTypeName(type));
    }
    if (ponyRenderCam)
        ponyRenderCam->SetEnabled(false);
    engine::log::Info(kLog, "creature buttons: {} of {} owned ({})", count, Creature::kindCount,
                      owned);
}

void InventoryController::MakeCreatureButton(Creature::CreatureType type) {
    engine::GameObject& button = ponyButtonPrefab(ponyBlockButtonHolder, type);
    if (auto* label = button.GetComponentInChildren<engine::ui::Text>(true))
        label->text.clear();
    auto* marks = button.GetComponent<InventoryVideoIcon>();
    if (marks)
        marks->HideVideoIcon();
    auto* image = button.GetComponentInChildren<engine::ui::RawImage>(true);
    if (auto* press = button.GetComponent<engine::ui::Button>()) {
        press->SetTargetGraphic(image);
        // The listener holds the controller weakly but marks as a plain pointer, so that
        // component, which sits on the same object as the button, has to last as long as the
        // listener. A press takes the new tag off whether the dragon is owned or locked.
        press->onClick.AddListener([self = engine::Weak<InventoryController>(this), type, marks] {
            if (self)
                self->CreatureIconPress(type);
            if (marks)
                marks->HideNewIcon();
        });
    }
    // ShowCreatureIcon uses the manager and the camera without checking them, so its callers must
    // do so first.
    if (image && creatureManager && ponyRenderCam)
        ShowCreatureIcon(type, *image);
    // The button has to be in the map before it is coloured, because ColourCreatureButton finds it
    // by kind through CreatureButton.
    ponyButtons[type] = &button;
    ColourCreatureButton(type, Serialization::GetCreatureUnlocked(type));
}

// Drawn a little later (see MenuIcons); making a dragon draws nothing from the generator.
void InventoryController::ShowCreatureIcon(Creature::CreatureType type,
                                           engine::ui::RawImage& image) {
    // Without the queue the icon is drawn right here and relies on the caller having enabled the
    // camera.
    if (!icons) {
        creatureManager->CreateMenuIcon(*ponyRenderCam, image, Creature(type));
        return;
    }
    // The image gets its texture now and the picture is drawn into it later. The job shares
    // ownership, so the texture still exists when its turn comes, even if the image has gone by
    // then.
    std::shared_ptr<engine::RenderTexture> texture = creatureManager->NewMenuIconTexture();
    image.texture = texture;
    icons->Queue([manager = engine::Weak<CreatureManager>(creatureManager),
                  camera = engine::Weak<engine::Camera>(ponyRenderCam), texture, type] {
        if (!manager || !camera)
            return;
        // By the time the job runs the caller has already switched the camera off, so each job
        // turns it on for its own drawing and off again afterwards.
        camera->SetEnabled(true);
        manager->DrawMenuIcon(*camera, texture, Creature(type));
        camera->SetEnabled(false);
    });
}

void InventoryController::ColourCreatureButton(Creature::CreatureType type, bool unlocked) const {
    engine::GameObject* button = CreatureButton(type);
    if (!button)
        return;
    if (auto* image = button->GetComponentInChildren<engine::ui::RawImage>(true))
        image->color = unlocked ? kOwned : kLocked;
}

// Uses find rather than the index operator, so asking for a kind without a button gives null and
// adds no empty entry to the map.
engine::GameObject* InventoryController::CreatureButton(Creature::CreatureType type) const {
    auto found = ponyButtons.find(type);
    return found == ponyButtons.end() ? nullptr : found->second;
}

void InventoryController::GetCreatureRender(Creature::CreatureType type, engine::GameObject& parent,
                                            engine::GameObject& button) {
    // The same object may be passed as parent and button; it must not become its own parent.
    if (&parent != &button)
        button.transform().SetParent(&parent.transform(), false);
    auto* image = button.GetComponentInChildren<engine::ui::RawImage>(true);
    if (!image || !creatureManager || !ponyRenderCam)
        return;
    ponyRenderCam->SetEnabled(true);
    ShowCreatureIcon(type, *image);
    ponyRenderCam->SetEnabled(false);
    // Shows the dragon in its owned colour whatever the save says, and leaves ponyButtons alone,
    // so later recolouring by kind does not reach this button.
    image->color = kOwned;
    if (auto* selectable = button.GetComponentInChildren<engine::ui::Selectable>(true))
        selectable->SetTargetGraphic(image);
}

// The state comes from the argument and is not stored here. CreatureIconPress reads the save
// instead, so the unlock must also be saved or the white button would still offer an egg. Passing
// false only recolours: no tag and no summoning.
void InventoryController::SetCreatureButton(Creature::CreatureType type, bool unlocked) {
    ColourCreatureButton(type, unlocked);
    if (!unlocked)
        return;
    if (engine::GameObject* button = CreatureButton(type))
        if (auto* marks = button->GetComponent<InventoryVideoIcon>())
            marks->ShowNewIcon();
    PlaceCreature(type);
}

void InventoryController::CreatureIconPress(Creature::CreatureType type) {
    const auto self = engine::Weak<InventoryController>(this);
    // Ownership is read at each press, not when the button was made, so a dragon hatched since
    // then offers summoning without a new listener.
    if (Serialization::GetCreatureUnlocked(type)) {
        engine::log::Info(kLog, "{} pressed: summon offer", CreatureTypeName(type));
        RuMessageBox::Show(std::string(summonTitle), std::string(summonText), RuMsgBoxType::YES_NO,
                           [self, type](RuMsgBoxResponse answer) {
                               if (self && answer == RuMsgBoxResponse::YES)
                                   self->PlaceCreature(type);
                           });
        return;
    }
    engine::log::Info(kLog, "{} pressed: locked", CreatureTypeName(type));
    // The pressed kind is not passed on: every locked dragon leads to the same egg offer.
    OfferEgg();
}

void InventoryController::OfferEgg() {
    if (ParentSettings::VideosHidden()) {
        engine::log::Info(kLog, "the egg offer is hidden");
        return;
    }
    engine::log::Info(kLog, "egg offer");
    const auto self = engine::Weak<InventoryController>(this);
    RuMessageBox::Show(std::string(dragonOfferTitle), std::string(dragonOfferText),
                       RuMsgBoxType::ADVERT, [self](RuMsgBoxResponse answer) {
                           // The box may be answered after the controller is gone, hence the weak
                           // reference; any answer other than ADVERT changes nothing.
                           if (self && answer == RuMsgBoxResponse::ADVERT)
                               self->WatchCreatureEggVideo();
                       });
}

void InventoryController::PlaceCreature(Creature::CreatureType type) {
    if (!creatureManager || !playerTransform) {
        engine::log::Warning(kLog, "no creature manager or player to summon {} to",
                             CreatureTypeName(type));
        return;
    }
    // The position is read for the log only; the manager is given the transform itself.
    const glm::vec3 at = playerTransform->position();
    engine::log::Info(kLog, "summoning {} to the player at ({:.1f}, {:.1f}, {:.1f})",
                      CreatureTypeName(type), at.x, at.y, at.z);
    creatureManager->PlaceCreature(*playerTransform, type);
}

void InventoryController::PlayHatchScreenVideo() {
    // Must be set before the call, which copies the flag into the request.
    videoFromHatchScreen = true;
    WatchCreatureEggVideo();
}

void InventoryController::WatchCreatureEggVideo() {
    // With no kinds left to hatch, the player gets a message instead of a video. Without an egg
    // controller this check is skipped and the video is still requested.
    if (eggController && eggController->availableCreatureTypes.empty()) {
        engine::log::Info(kLog, "egg video: every dragon is unlocked");
        RuMessageBox::Show(std::string(allDragonsTitle), std::string(allDragonsText));
        allDragonsUnlocked = true;
        return;
    }
    // The origin travels with the request: the per-frame flag is cleared before the answer.
    const bool fromHatchScreen = videoFromHatchScreen;
    engine::log::Info(kLog, "egg video requested{}",
                      fromHatchScreen ? " (from the egg screen)" : "");
    PublisherBridge::Send("ADShowVideo", GameConstants::EggVideoId, 1,
                          PublisherCompletion([self = engine::Weak<InventoryController>(this),
                                               fromHatchScreen](bool watched) {
                              if (self)
                                  self->OnEggVideoFinished(watched, fromHatchScreen);
                          }));
}

void InventoryController::OnEggVideoFinished(bool watched, bool fromHatchScreen) {
    engine::log::Info(kLog, "egg video: {}",
                      watched ? "watched to the end" : "not watched, nothing changes");
    if (!watched)
        return;
    // Put back before the reward, since ShowCreatureEgg passes the flag to StartHatching. For a
    // video from the egg screen: the flag is set to true, copied into the request, cleared while
    // the video runs, then true again here.
    videoFromHatchScreen = fromHatchScreen;
    VideoWatched(GameConstants::EggVideoId);
}

void InventoryController::ShowCreatureEgg() {
    // The menu would lie over the egg's stage.
    if (IsOpen())
        ToggleInventory();
    // This method only switches things off; nothing in it brings the light, the canvases or the
    // controls back.
    if (directionalLight)
        directionalLight->SetActive(false);
    if (eggController)
        eggController->StartHatching(videoFromHatchScreen);
    // Each of these is optional, so null entries are skipped.
    for (engine::GameObject* object : {screenSpaceCanvas, worldSpaceCanvas, playerControls})
        if (object)
            object->SetActive(false);
    // Comes after the menu is closed, because these buttons are tied to the menu's state and
    // closing it could show them again over the egg.
    for (engine::GameObject* object : hiddenWhileOpen)
        if (object)
            object->SetActive(false);
}
