#pragma once

#include "blocks/BlockFire.h"
#include "creatures/RuAIController.h"
#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "game/GameAudioController.h"
#include "game/GameManager.h"
#include "game/Loading.h"
#include "generation/DayNightCycle.h"
#include "generation/LoadChunks.h"
#include "world/World.h"

#include <filesystem>
#include <functional>

// A creature that offers itself to the game manager whenever it is updated.
class OfferingCreature : public RuAIController {
public:
    void OnUpdate(float) override {
        if (gameManager)
            gameManager->SetTargetPony(this);
    }
};

// A world scene with the parts of the game manager that exist: streaming over a world whose
// chunks stay empty, the game sounds, the day cycle, a player body and the creature panel. The
// data folder is a fresh one per test.
class GameManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BlockFire::FireList.clear();
        folder = std::filesystem::temp_directory_path() /
                 ("hh-flow-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        engine::Paths::SetRoot(folder);
        engine::Preferences::Reset();
        Loading::Showing = false;

        world = &engine::GameObject::Create("World")->AddComponent<World>();
        player = engine::GameObject::Create("Player");
        player->SetTag("Player");
        viewpoint = engine::GameObject::Create("Viewpoint");
        streaming = &viewpoint->AddComponent<LoadChunks>();
        streaming->world = world;
        audio = &engine::GameObject::Create("Game Sounds")->AddComponent<GameAudioController>();
        cycle = &engine::GameObject::Create("Day Night Cycle")->AddComponent<DayNightCycle>();
        panel = engine::GameObject::Create("Pony Panel");
        mount = engine::GameObject::Create("Mount", panel);

        manager = &engine::GameObject::Create("Game Manager")->AddComponent<GameManager>();
        manager->world = world;
        manager->loadChunks = streaming;
        manager->audioController = audio;
        manager->dayNightCycle = cycle;
        manager->ponyPanel = panel;
        manager->ponyMount = mount;
    }
    void TearDown() override {
        BlockFire::FireList.clear();
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        std::filesystem::remove_all(folder);
    }

    OfferingCreature& AddCreature(float distance) {
        auto* object = engine::GameObject::Create("Creature");
        object->transform().SetPosition({distance, 0.0f, 0.0f});
        auto& creature = object->AddComponent<OfferingCreature>();
        creature.gameManager = manager;
        return creature;
    }

    // Runs frames in which `creatures` update during the frame, after the target search began
    // and before the panel is settled, as the creature manager's pass does. The streaming step
    // comes just before that pass, so the creatures update from the world's generator seam; the
    // viewpoint moves to fresh land each frame so that the streamer generates every frame.
    void RunFramesWithCreatures(int frames, std::vector<RuAIController*> creatures) {
        std::int64_t updatedIn = -1;
        world->generateChunk = [&](World&, RuVoxel::Chunk& chunk) {
            if (engine::Time::frameCount() != updatedIn) {
                updatedIn = engine::Time::frameCount();
                for (RuAIController* creature : creatures)
                    creature->OnUpdate(engine::Time::deltaTime());
            }
            return &chunk;
        };
        for (int i = 0; i < frames; ++i) {
            viewpoint->transform().Translate({1000.0f, 0.0f, 0.0f});
            RunFrames(1);
        }
        world->generateChunk = nullptr;
    }

    std::filesystem::path folder;
    World* world = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* viewpoint = nullptr;
    LoadChunks* streaming = nullptr;
    GameAudioController* audio = nullptr;
    DayNightCycle* cycle = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* mount = nullptr;
    GameManager* manager = nullptr;
};
