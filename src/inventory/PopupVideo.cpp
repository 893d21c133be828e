/*
 * Switches one button between a block offer and a dragon offer, and carries out whichever applies
 * when it is pressed. The choice rests on showCreature, on a stored timer start that DayPassed
 * compares with the wall clock, and on the unlock state kept by the two controllers. Start makes
 * the first offer and launches a routine that rechecks these conditions at intervals. A press runs
 * its own checks and then sets up the next offer.
 */
#include "inventory/PopupVideo.h"

#include "creatures/EggController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/parent/ParentSettings.h"
#include "inventory/InventoryController.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/Serialization.h"

namespace {
constexpr std::string_view kLog = "offer";
} // namespace

void PopupVideo::Start() {
    if (!button)
        button = &gameObject();
    // A timer that was never started means a first run: it starts now, and a dragon is offered
    // straight away without the day's wait.
    if (Serialization::GetTimeSinceDragon() == PreferenceKeys::TimeSinceDragonNever) {
        StartDragonTimer();
        OfferDragon();
    } else {
        OfferBlocks();
    }
    StartRoutine(CheckEveryFewSeconds());
}

void PopupVideo::StartDragonTimer() {
    const std::string now = engine::WallClock::Format(engine::WallClock::Now());
    Serialization::SetTimeSinceDragon(now);
    engine::log::Info(kLog, "dragon timer started at {}", now);
}

// More than a query: an unreadable or future start is overwritten with the present moment, so a
// call can change the stored preference.
bool PopupVideo::DayPassed() {
    const std::string stored = Serialization::GetTimeSinceDragon();
    const auto started = engine::WallClock::Parse(stored);
    if (!started) {
        engine::log::Warning(
            kLog, "the dragon timer's start \"{}\" cannot be read; it starts afresh", stored);
        StartDragonTimer();
        return false;
    }
    const auto now = engine::WallClock::Now();
    if (now < *started) {
        // Waiting for the clock to catch up could take any time at all.
        engine::log::Info(kLog, "the clock is behind the dragon timer's start {}; it starts afresh",
                          stored);
        StartDragonTimer();
        return false;
    }
    // The limit is inclusive: 86399 seconds after the start is too early, 86400 is enough.
    return now - *started >= dragonWait;
}

// With no creature left to give, it returns before touching anything, so the previous offer and
// its text stay.
void PopupVideo::OfferDragon() {
    if (!eggController || eggController->availableCreatureTypes.empty())
        return;
    const auto& left = eggController->availableCreatureTypes;
    showCreature = true;
    creatureType =
        left[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(left.size())))];
    SetText(dragonText);
    engine::log::Info(kLog, "dragon offer shown ({})", CreatureTypeName(creatureType));
}

void PopupVideo::OfferBlocks() {
    showCreature = false;
    if (inventoryController && button)
        inventoryController->GetBlockRender(*button, -1);
    SetText(blocksText);
    engine::log::Info(kLog, "block offer shown");
}

void PopupVideo::PlayVideo() {
    if (ParentSettings::VideosHidden()) {
        engine::log::Info(kLog, "pressed while the video offers are hidden: nothing");
        return;
    }
    // The day check comes first and outranks a dragon already on offer. The timer restarts before
    // the next dragon is offered, or every later press would land here again.
    if (DayPassed()) {
        engine::log::Info(kLog, "pressed, a day after the timer's start: a block video");
        StartDragonTimer();
        if (inventoryController)
            inventoryController->PlayVideo("None");
        OfferDragon();
    } else if (showCreature) {
        engine::log::Info(kLog, "pressed: an egg video");
        if (inventoryController)
            inventoryController->WatchCreatureEggVideo();
        // The flag drops before the next press can be handled, so one dragon offer yields one egg.
        // creatureType still holds the kind that OfferDragon picked.
        showCreature = false;
        if (eggController)
            eggController->Spawner(creatureType);
        if (inventoryController && button)
            inventoryController->GetBlockRender(*button, -1);
        SetText(nextBlocksText);
    } else if (AllBlocksUnlocked()) {
        engine::log::Info(kLog, "pressed, every block unlocked: an egg video");
        if (inventoryController)
            inventoryController->WatchCreatureEggVideo();
        OfferDragon();
    } else {
        engine::log::Info(kLog, "pressed: a block video");
        if (inventoryController)
            inventoryController->PlayVideo("None");
        OfferBlocks();
    }
    if (gameManager)
        gameManager->StartDragonTutorial();
}

engine::Routine PopupVideo::CheckEveryFewSeconds() {
    for (;;) {
        co_await engine::WaitForSeconds{checkInterval};
        // DayPassed is called first, so an unreadable start is repaired here even when every
        // dragon is unlocked.
        if (DayPassed() && !AllDragonsUnlocked())
            showCreature = true;
        if (!AllBlocksUnlocked())
            continue;
        if (AllDragonsUnlocked()) {
            engine::log::Info(kLog, "every block and every dragon unlocked: the offer button goes");
            engine::Destroy(button ? button : &gameObject());
            co_return;
        }
        // Reached on each pass while all blocks are unlocked and dragons remain, so the creature
        // is drawn anew each time and may change between checks.
        OfferDragon();
    }
}

// Either source is enough: the inventory's flag or an empty list of available creatures. With
// neither controller set the answer is false, which keeps the button.
bool PopupVideo::AllDragonsUnlocked() const {
    return (inventoryController && inventoryController->allDragonsUnlocked) ||
           (eggController && eggController->availableCreatureTypes.empty());
}

bool PopupVideo::AllBlocksUnlocked() const {
    return inventoryController && inventoryController->allBlocksUnlocked;
}

void PopupVideo::SetText(std::string_view text) {
    if (textBox)
        textBox->text = std::string(text);
}
