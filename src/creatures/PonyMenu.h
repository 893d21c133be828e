#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/RuMsgBoxTypes.h"

#include <string_view>

namespace engine {
class GameObject;
}
class Chat;
class GameManager;
class RuAIController;

// The creature panel's button handlers: riding the panel's target, chatting with it and
// offering it love for a reward video. The target is the game manager's.
class PonyMenu : public engine::Component {
public:
    static constexpr std::string_view loveTitle = "飞龙的喜爱";
    static constexpr std::string_view loveText = "你想要免费获得飞龙的好感度嘛?";
    static constexpr std::string_view loveReward = "Love";

    GameManager* gameManager = nullptr;
    Chat* chat = nullptr;
    // The HUD's controls of riding, shown while the player rides.
    engine::GameObject* dismountButton = nullptr;
    engine::GameObject* fireButton = nullptr;

    // Mounts the target when it may be ridden; fire too for a dragon.
    void MountPony();
    // Opens the chat screen with the target (or closes it).
    void ToggleChat();
    // Freezes the target and asks, through the message box, whether to watch a video for its
    // love.
    void LoveButton();
    // The love offer's answer: the creature goes free again; a watched video fills its
    // happiness.
    void OnLoveAnswered(RuMsgBoxResponse answer);
    void VideoWatched(std::string_view reward);

    // The creature the pending offer was made for, if it still lives.
    RuAIController* LoveTarget() const { return loveTarget_.get(); }

private:
    engine::Weak<RuAIController> loveTarget_;
};
