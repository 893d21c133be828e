#pragma once

#include "engine/core/Component.h"
#include "game/RuMsgBoxTypes.h"
#include "world/Block.h"
#include "world/BlockType.h"

#include <string>
#include <string_view>

namespace engine {
class AudioSource;
class Camera;
class GameObject;
class TouchButton;
class Transform;
namespace ui {
class Text;
}
} // namespace engine
class ArmSwing;
class BlockObj;
class RuAIController;
class RuFirstPersonController;
class RuInputController;
class World;

// The player's coordinator: each frame it runs the button handler, then movement, then the fly
// timer; it owns the earned flight time and its reward offer, mounts and dismounts creatures,
// and saves and restores the player's position per world. The game manager calls OnUpdate,
// OnFixedUpdate and Save.
class PlayerController : public engine::Component {
public:
    static inline PlayerController* PlayerCont = nullptr;

    RuFirstPersonController* firstPersonController = nullptr;
    RuInputController* inputController = nullptr;
    engine::Camera* mainCamera = nullptr;
    RuAIController* ruPony = nullptr;     // the creature being ridden
    engine::AudioSource* audio = nullptr; // loop while riding a flying creature
    BlockType EquippedBlockType = BlockType::None;
    ArmSwing* anim = nullptr;
    int digHash = 0;
    engine::GameObject* blockObj = nullptr;
    engine::Transform* blockHolder = nullptr;
    World* world = nullptr;
    const BlockObj* currentBlockObj = nullptr;
    float flyTimeRemaining = 0.0f; // seconds; wall-clock time from the reward, not saved
    engine::ui::Text* flyTimeRemainingText = nullptr;
    engine::TouchButton* flyButton = nullptr;
    engine::TouchButton* fireButton = nullptr;

    static constexpr std::string_view flyOfferTitle = "飞翔";
    static constexpr std::string_view flyOfferText = "你想获得10分钟飞翔时间嘛?";

    void Start() override;
    void OnDestroy() override;

    void OnUpdate(float dt);
    void OnFixedUpdate(float dt);

    void ToggleFlying(bool on);
    void OnFlyOfferAnswered(RuMsgBoxResponse answer);
    // The reward of a watched video; only "Fly" is the player's.
    void VideoWatched(std::string_view reward);
    void MountUp(RuAIController* creature);
    void Dismount();
    // The arm's dig swing.
    void Dig();
    void Save();
    RuInputController* GetInputController() const { return inputController; }

    // The entry the inventory equips, its model hung in the hand. Null holds nothing (the model
    // already in the hand stays there).
    void SetEquippedBlock(const BlockObj* entry);
    // A fresh block of the held entry to place; air when nothing is held.
    BlockRef GetEquippedBlock() const;

    // "m:ss" of the remaining flight, or empty when none is left.
    static std::string FlyTimeText(float secondsRemaining);

private:
    void UpdateFlyTimer(float dt);
    // The fly toggle, on screen and in the named input alike.
    void SetFlyToggle(bool on);
    void ShowFlyButton(bool shown);
    engine::Routine EnableFlyNextFrame();
};
