#pragma once

#include "blocks/BlockFire.h"
#include "blocks/CubeBlocks.h"
#include "blocks/Facing.h"
#include "blocks/PlayerLocator.h"
#include "blocks/ShapedBlockTemplates.h"
#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/EventSystem.h"
#include "game/DetectFocus.h"
#include "game/MessageBoxPanel.h"
#include "game/RuMessageBox.h"
#include "generation/TerrainGen.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerRig.h"
#include "player/RuFirstPersonController.h"
#include "player/RuInputController.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

// The game manager's two player calls, for scenes without a game manager.
class PlayerDriver : public engine::Component {
public:
    PlayerController* player = nullptr;
    void Update() override { player->OnUpdate(engine::Time::deltaTime()); }
    void FixedUpdate() override { player->OnFixedUpdate(engine::Time::fixedDeltaTime()); }
};

// The player as the game builds it (capsule, components, camera, arm, HUD, message box) in a
// world of four chunks around the origin, with preferences in a fresh folder. The player is
// started (it stands at the new-world place, high over the unloaded chunk at z = 10) and then
// put where a test wants it with Put.
class PlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = std::filesystem::temp_directory_path() /
                ("hh-player-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(root_);
        engine::Paths::SetRoot(root_);
        engine::Preferences::Reset();
        engine::ui::EventSystem::Reset();
        engine::XRSettings::enabled = false;
        DetectFocus::focused = true;
        RuInputController::debugKeys = false;
        BlockFire::FireList.clear();
        ShapedBlockTemplates::RegisterMissing();
        engine::Scene& scene = engine_.scenes().activeScene();
        world = &engine::GameObject::Create("World", scene)->AddComponent<World>();
        for (int x : {-10, 0})
            for (int z : {-10, 0})
                world->CreateChunk(x, 0, z);
        BuildPlayer(scene);
        RunFrames(1);
    }
    void TearDown() override {
        BlockFire::FireList.clear();
        engine::XRSettings::enabled = false;
        DetectFocus::focused = true;
        engine::ui::EventSystem::Reset();
        engine::Input::Reset();
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        std::filesystem::remove_all(root_);
    }

    void BuildPlayer(engine::Scene& scene) {
        rig = PlayerRig::Build(scene, world);
        hud = PlayerHud::Build(scene);
        rig.ConnectHud(hud);
        box = &CreateMessageBoxPanel(scene);
        auto& driver = engine::GameObject::Create("Driver", scene)->AddComponent<PlayerDriver>();
        driver.player = rig.player;
        player = rig.player;
        movement = rig.firstPerson;
    }

    // A slab of ground three blocks thick with its top face at y = top + 0.5 over all four
    // chunks. Land tests use kLand, above the water line.
    static constexpr int kLand = 14;
    static constexpr float kLandSurface = kLand + 0.5f;
    void Ground(int top) {
        for (int x = -10; x < 10; ++x)
            for (int z = -10; z < 10; ++z)
                for (int y = std::max(0, top - 2); y <= top; ++y)
                    Fill(x, y, z);
        Rebuild();
    }
    void Fill(int x, int y, int z) {
        world->SetBlock(x, y, z, MakeRef<BlockSand>());
        RuVoxel::Chunk* chunk = world->GetChunk(x, y, z);
        int& height = chunk->BlockHeights[static_cast<std::size_t>(x - chunk->worldPos.x)]
                                         [static_cast<std::size_t>(z - chunk->worldPos.z)];
        height = std::max(height, y);
        chunk->maxHeight = std::max(chunk->maxHeight, y);
    }
    void Rebuild() {
        for (auto& [origin, chunk] : world->chunks)
            chunk->RebuildMeshesNow();
        engine::Physics::SyncTransforms();
    }

    // Puts the player (its position, not its feet) at `at`, facing `yaw` degrees from north.
    void Put(glm::vec3 at, float yaw = 0.0f) {
        movement->transform().SetPosition(at);
        movement->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        movement->playerLook.m_CharacterTargetRot = movement->transform().localRotation();
        movement->moveDir = glm::vec3(0.0f);
        engine::Physics::SyncTransforms();
    }
    glm::vec3 At() const { return movement->transform().position(); }
    // The position of a player standing on ground whose top face is at `surface`.
    static float Standing(float surface) { return surface + 0.6f; }

    World* world = nullptr;
    PlayerRig rig;
    PlayerHud hud;
    RuMessageBox* box = nullptr;
    PlayerController* player = nullptr;
    RuFirstPersonController* movement = nullptr;

private:
    std::filesystem::path root_;
    static inline int counter_ = 0;
};
