/*
 * Handles the creature panel's buttons by asking the game manager for the current target at each
 * press. Riding is passed on to the player, chatting to the chat screen. The love offer spans two
 * calls: LoveButton remembers the creature and opens the message box, and the box's callback later
 * settles the offer for that same creature, even if the panel's target has changed since.
 */
#include "creatures/PonyMenu.h"

#include "creatures/Chat.h"
#include "creatures/Creature.h"
#include "creatures/RuAIController.h"
#include "creatures/RuDragonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameManager.h"
#include "game/RuMessageBox.h"
#include "game/parent/ParentSettings.h"
#include "player/PlayerController.h"

#include <string>

namespace {

std::string NameOf(const RuAIController& creature) {
    return creature.creature && creature.creature->CreatureName ? *creature.creature->CreatureName
                                                                : std::string("the creature");
}

} // namespace

void PonyMenu::MountPony() {
    RuAIController* target = gameManager ? gameManager->GetTargetPony() : nullptr;
    if (!target || !target->creature || !target->creature->CanMount())
        return;
    PlayerController* player = gameManager->GetPlayerController();
    // Without a player from the manager, the static PlayerCont is tried before giving up.
    if (!player)
        player = PlayerController::PlayerCont;
    if (!player)
        return;
    player->MountUp(target);
    if (dismountButton)
        dismountButton->SetActive(true);
    // The cast succeeds only for dragons, so mounting a pony does not show the fire button.
    if (fireButton && dynamic_cast<RuDragonController*>(target))
        fireButton->SetActive(true);
}

void PonyMenu::ToggleChat() {
    if (chat)
        chat->ToggleChat();
}

void PonyMenu::LoveButton() {
    RuAIController* target = gameManager ? gameManager->GetTargetPony() : nullptr;
    if (!target)
        return;
    // Tested before Chatting is set, so that a hidden offer does not leave the creature frozen.
    if (ParentSettings::VideosHidden()) {
        engine::log::Info("creatures", "the love offer is hidden");
        return;
    }
    loveTarget_ = target;
    target->Chatting = true;
    engine::log::Info("creatures", "love offered to {}", NameOf(*target));
    // The answer may arrive after this menu is gone; the weak reference then turns the callback
    // into a no-op.
    RuMessageBox::Show(std::string(loveTitle), std::string(loveText), RuMsgBoxType::ADVERT,
                       [self = engine::Weak<PonyMenu>(this)](RuMsgBoxResponse answer) {
                           if (self)
                               self->OnLoveAnswered(answer);
                       });
}

void PonyMenu::OnLoveAnswered(RuMsgBoxResponse answer) {
    // Released whatever the answer was, and skipped if the creature has died meanwhile.
    if (RuAIController* creature = loveTarget_.get())
        creature->Chatting = false;
    if (answer == RuMsgBoxResponse::ADVERT)
        VideoWatched(loveReward);
    else
        engine::log::Info("creatures", "the love offer was turned down");
}

void PonyMenu::VideoWatched(std::string_view reward) {
    if (reward != loveReward)
        return;
    RuAIController* creature = loveTarget_.get();
    if (!creature || !creature->creature)
        return;
    creature->creature->SetHappiness(1.0f);
    engine::log::Info("creatures", "love given: {} is full of happiness and can be ridden",
                      NameOf(*creature));
}
