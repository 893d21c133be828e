#pragma once

#include "creatures/CreatureManager.h"
#include "creatures/CreatureTemplates.h"
#include "creatures/RuDragonController.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "player/PlayerFixture.h"

#include <memory>

// The game manager's two creature calls, for scenes without a game manager.
class CreatureDriver : public engine::Component {
public:
    CreatureManager* creatures = nullptr;
    void Update() override { creatures->OnUpdate(engine::Time::deltaTime()); }
    void FixedUpdate() override { creatures->OnFixedUpdate(engine::Time::fixedDeltaTime()); }
};

// The player's test world (four chunks round the origin, the player built as the game builds
// it) with a creature manager driven every frame and step. The manager's object stays inactive,
// so nothing is loaded, until a test starts it.
class CreatureTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        CreatureTemplates::RegisterMissing();
        engine::Scene& scene = engine_.scenes().activeScene();
        engine::GameObject* object = engine::GameObject::Create("Creature Manager", scene);
        object->SetActive(false); // it loads only when a test starts it
        manager = &object->AddComponent<CreatureManager>();
        manager->world = world;
        driver = &engine::GameObject::Create("Creature Driver", scene)->AddComponent<CreatureDriver>();
        driver->creatures = manager;
    }

    void StartManager() {
        manager->gameObject().SetActive(true);
        RunFrames(1);
    }

    static std::shared_ptr<Creature> Record(Creature::CreatureType type, WorldPos at = {},
                                            std::string name = CreatureManager::defaultName) {
        auto record = std::make_shared<::Dragon>(type);
        record->worldPos = at;
        record->CreatureName = std::move(name);
        return record;
    }

    // A dragon of the kind at `at` (its position, 0.5 above its feet), started and driven.
    RuDragonController&
    AddDragon(glm::vec3 at, Creature::CreatureType type = Creature::CreatureType::BlueDragon) {
        auto* dragon = dynamic_cast<RuDragonController*>(manager->SpawnCreature(at, Record(type)));
        engine::Physics::SyncTransforms();
        RunFrames(1); // it starts
        return *dragon;
    }

    // The standing position of a dragon on ground whose top face is at `surface`.
    static float DragonStanding(float surface) { return surface + 0.5f; }

    CreatureManager* manager = nullptr;
    CreatureDriver* driver = nullptr; // switched off where a game manager drives the creatures
};
