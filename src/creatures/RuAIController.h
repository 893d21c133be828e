#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class Creature;
class GameManager;

// The behaviour base of every creature (the dragons and the pony). The creature manager drives
// it: OnUpdate and OnFixedUpdate come from there, not from the engine. During OnUpdate a creature
// near the player offers itself to the game manager as the creature panel's target.
class RuAIController : public engine::Component {
public:
    // The creature's saved record, set when it is spawned.
    Creature* creature = nullptr;
    GameManager* gameManager = nullptr;
    // Films the creature for the chat screen.
    engine::GameObject* RenderTextureCamera = nullptr;
    // The chat screen or the love offer is open for this creature.
    bool Chatting = false;
    // A flying kind: riding it means flying.
    bool Flying = false;

    virtual void MountUp(engine::Transform& /*rider*/) {}
    virtual void Dismount() {}
    virtual void OnFixedUpdate(float /*dt*/) {}
    virtual void OnUpdate(float /*dt*/) {}
};
