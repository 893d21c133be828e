#pragma once

#include "blocks/BlockFire.h"
#include "blocks/CubeBlocks.h"
#include "blocks/ShapedBlockTemplates.h"
#include "creatures/RuAIController.h"
#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/EventSystem.h"
#include "game/DetectFocus.h"
#include "game/GameAudioController.h"
#include "game/GameManager.h"
#include "game/Loading.h"
#include "generation/DayNightCycle.h"
#include "generation/LoadChunks.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerRig.h"
#include "player/RuFirstPersonController.h"
#include "world/World.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>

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
                 ("hh-flow-" + std::to_string(::getpid()) + "-" +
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

    // A burning block in a loaded chunk: only a fire that holds its cell stays on the clock.
    Ref<BlockFire> PlacedFire() {
        if (!world->GetChunk(0, 0, 0))
            world->CreateChunk(0, 0, 0);
        auto fire = MakeRef<BlockFire>(MakeRef<BlockWood>());
        world->SetBlockFromUser(5, 30, 5, fire);
        return fire;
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

// The same scene with the player as the game scene builds it (body, capsule, camera, HUD),
// driven only by the game manager. The chunks stay empty, so the player hovers where it is
// put (nothing below to fall onto) and walks without meeting anything.
class GameManagerPlayerTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        DetectFocus::focused = true;
        engine::XRSettings::enabled = false;
        engine::ui::EventSystem::Reset();
        ShapedBlockTemplates::RegisterMissing();
        engine::Scene& scene = engine_.scenes().activeScene();
        rig = PlayerRig::Build(scene, world);
        rig.ConnectHud(PlayerHud::Build(scene));
        manager->playerController = rig.player;
        worldName = world->worldName;
        RunFrames(1);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        GameManagerTest::TearDown();
    }

    void PutPlayer(glm::vec3 at) { rig.body->transform().SetPosition(at); }
    glm::vec3 PlayerAt() const { return rig.body->transform().position(); }
    // The player position stored for the fixture's world (which may be gone by then); NaN where
    // a key is missing.
    glm::vec3 StoredPlayerPosition() const {
        auto axis = [this](char name) {
            return engine::Preferences::GetFloat("Player" + worldName + name,
                                                 std::numeric_limits<float>::quiet_NaN());
        };
        return {axis('x'), axis('y'), axis('z')};
    }

    PlayerRig rig;
    std::string worldName;
};
