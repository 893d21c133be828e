/*
 * Sets up a small playable world for the building tests and gives them the tools to shape it.
 * SetUp clears global state, then builds sounds, world, player and HUD in that order and runs one
 * frame; a driver component passes the engine's updates on to the player. A test should lay
 * blocks, rebuild, put the player down and only then aim, since aiming starts from where the eye
 * is at that moment. TearDown clears the globals again and deletes the test's folder.
 */
#pragma once

#include "blocks/BlockFire.h"
#include "blocks/CubeBlocks.h"
#include "blocks/ShapedBlockTemplates.h"
#include "engine/EngineFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/EventSystem.h"
#include "game/AudioManager.h"
#include "game/DetectFocus.h"
#include "game/GameAudioController.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerRig.h"
#include "player/PlayerScene.h"
#include "player/RuFirstPersonController.h"
#include "player/RuInputController.h"
#include "world/BlockAir.h"
#include "world/BlockCatalogue.h"
#include "world/BlockObj.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <string>

// Calls the player as the game manager would.
class BuildingDriver : public engine::Component {
public:
    PlayerController* player = nullptr;
    void Update() override { player->OnUpdate(engine::Time::deltaTime()); }
    void FixedUpdate() override { player->OnFixedUpdate(engine::Time::fixedDeltaTime()); }
};

// The player as the game builds it, with its HUD and the game's sounds, in four empty chunks
// round the origin (x and z from -10 to 9), preferences in a fresh folder. Tests lay ground with
// Slab and Fill, stand the player with Put and aim the cross-hair with AimAt.
class BuildingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Process id and counter together keep apart the folders of parallel runs and of tests in
        // one run; the removal clears what an earlier process with the same id may have left.
        root_ = std::filesystem::temp_directory_path() /
                ("hh-building-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(root_);
        engine::Paths::SetRoot(root_);
        engine::Preferences::Reset();
        engine::ui::EventSystem::Reset();
        engine::XRSettings::enabled = false;
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        DetectFocus::focused = true;
        BlockFire::FireList.clear();
        ShapedBlockTemplates::RegisterMissing();
        engine::Scene& scene = engine_.scenes().activeScene();
        AddSounds(scene);
        world = &engine::GameObject::Create("World", scene)->AddComponent<World>();
        // Chunk corners: two by two chunks of ten blocks a side, so -10 covers -10 to -1 and 0
        // covers 0 to 9.
        for (int x : {-10, 0})
            for (int z : {-10, 0})
                world->CreateChunk(x, 0, z);
        rig = PlayerRig::Build(scene, world);
        hud = PlayerHud::Build(scene);
        rig.ConnectHud(hud);
        engine::GameObject::Create("Driver", scene)->AddComponent<BuildingDriver>().player =
            rig.player;
        player = rig.player;
        movement = rig.firstPerson;
        catalogue = BlockCatalogue::Instantiate(*engine::GameObject::Create("Catalogue", scene));
        player->SetEquippedBlock(catalogue.front()); // sand, a free starter
        // Runs with no ground laid yet, so place the player with Put afterwards rather than rely
        // on where this frame leaves it.
        RunFrames(1);
    }
    void TearDown() override {
        BlockFire::FireList.clear();
        engine::XRSettings::enabled = false;
        engine::ui::EventSystem::Reset();
        engine::Input::Reset();
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        std::filesystem::remove_all(root_);
    }

    void AddSounds(engine::Scene& scene) {
        engine::GameObject* pool = engine::GameObject::Create("Audio Pool", scene);
        pool->AddComponent<engine::AudioSource>();
        pool->AddComponent<engine::AudioSource>();
        pool->AddComponent<AudioManager>();
        auto& sounds =
            engine::GameObject::Create("Sounds", scene)->AddComponent<GameAudioController>();
        placeClip = Clip("place");
        removeClip = Clip("remove");
        sounds.Place = placeClip;
        sounds.Remove = removeClip;
    }
    static std::shared_ptr<engine::AudioClip> Clip(std::string name) {
        return engine::AudioClip::Create(std::move(name), std::vector<float>(2000, 0.1f), 1000);
    }
    // Whether some pooled source is playing the clip now.
    static bool Playing(const std::shared_ptr<engine::AudioClip>& clip) {
        // Compares the clip object, not its contents, and skips empty pool slots. The audio
        // manager must exist.
        for (engine::AudioSource* source : AudioManager::Manager->pooledSources)
            if (source && source->clip() == clip && source->isPlaying())
                return true;
        return false;
    }

    // Solid ground over all four chunks, from y = 0 up to `top`, its top face at top + 0.5.
    void Slab(int top) {
        // Fills 400 cells per layer, so Slab(2) sets 1200 blocks; a negative top sets none. The
        // meshes are rebuilt once at the end, not per block.
        for (int x = -10; x < 10; ++x)
            for (int z = -10; z < 10; ++z)
                for (int y = 0; y <= top; ++y)
                    Fill(x, y, z);
        Rebuild();
    }
    // Does not rebuild the meshes: call Rebuild after the last Fill. x and z must lie from -10 to
    // 9, because the chunk is used without a null check. The default makes a new sand block for
    // each call.
    void Fill(int x, int y, int z, BlockRef block = MakeRef<BlockSand>()) {
        world->SetBlock(x, y, z, std::move(block));
        RuVoxel::Chunk* chunk = world->GetChunk(x, y, z);
        // Heights are indexed from the chunk's corner: x = -3 in the chunk at -10 is index 7. They
        // only grow here, so filling y = 0 after y = 2 leaves 2, and filling with air does not
        // lower them.
        int& height = chunk->BlockHeights[static_cast<std::size_t>(x - chunk->worldPos.x)]
                                         [static_cast<std::size_t>(z - chunk->worldPos.z)];
        height = std::max(height, y);
        chunk->maxHeight = std::max(chunk->maxHeight, y);
    }
    void Rebuild() {
        for (auto& [origin, chunk] : world->chunks) {
            chunk->RebuildMeshesNow();
            // The flags go down after the rebuild, so neither carries over from laying blocks into
            // the test's frames.
            chunk->update = false;
            chunk->updateFromUser = false;
        }
        engine::Physics::SyncTransforms();
    }
    Block* At(int x, int y, int z) const { return world->GetBlock(x, y, z).get(); }
    bool Empty(int x, int y, int z) const {
        Block* block = At(x, y, z);
        return !block || dynamic_cast<BlockAir*>(block);
    }

    // The player's position (0.6 above its feet) on ground whose top block is `top`.
    static glm::vec3 StandingOn(int top, float x = 0.0f, float z = 0.0f) {
        // With top = 0 the ground's face is at 0.5, and 0.6 more gives y = 1.1.
        return {x, static_cast<float>(top) + 1.1f, z};
    }
    void Put(glm::vec3 at) {
        movement->transform().SetPosition(at);
        // Drops movement left from before, which could otherwise carry on from the new place.
        movement->moveDir = glm::vec3(0.0f);
        engine::Physics::SyncTransforms();
    }
    glm::vec3 Eye() const { return rig.camera->transform().position(); }
    // Turns body and camera so the cross-hair points at `target`, as the look controller keeps
    // them.
    void AimAt(glm::vec3 target) {
        const glm::vec3 d = target - Eye();
        // Yaw is 0 towards +z and 90 degrees towards +x. Pitch is negated because a positive turn
        // about x looks down: a target one ahead and one below has d.y = -1 and gives +45 degrees.
        const float yaw = std::atan2(d.x, d.z);
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
        const glm::quat body = glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
        const glm::quat camera = glm::angleAxis(pitch, glm::vec3(1.0f, 0.0f, 0.0f));
        // The look's stored targets and the transforms are set alike; otherwise its next update
        // could turn the view back.
        movement->playerLook.m_CharacterTargetRot = body;
        movement->playerLook.m_CameraTargetRot = camera;
        movement->transform().SetLocalRotation(body);
        rig.camera->transform().SetLocalRotation(camera);
        engine::Physics::SyncTransforms();
    }
    // One frame with the button going down, and one letting it go.
    void Press(const char* button) {
        engine::Input::SetButton(button, true);
        RunFrames(1);
        engine::Input::SetButton(button, false);
        RunFrames(1);
    }

    World* world = nullptr;
    PlayerRig rig;
    PlayerHud hud;
    PlayerController* player = nullptr;
    RuFirstPersonController* movement = nullptr;
    std::vector<BlockObj*> catalogue; // the player holds the first by price
    std::shared_ptr<engine::AudioClip> placeClip;
    std::shared_ptr<engine::AudioClip> removeClip;

private:
    std::filesystem::path root_;
    static inline int counter_ = 0;
};
