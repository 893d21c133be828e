/*
 * Sets up an inventory scene over a catalogue the test supplies and lets the test drive it frame
 * by frame. Build creates the receiver, message box, catalogue, HUD and player, has InventoryScene
 * wire them, calls AddToScene for a derived fixture's additions and runs one frame. Until then the
 * scene pointers are null, so helpers that press, answer a box or look something up need Build
 * first. Outgoing publisher commands collect in sent_, and answers come back in through
 * PublisherMessages. State kept outside the scene, such as preferences, input and pending
 * completions, is reset before and after the test.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/MessageBoxFixture.h"
#include "game/MessageBoxPanel.h"
#include "game/RuMessageBox.h"
#include "game/motion/ScaleBounce.h"
#include "inventory/BlockUIItem.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryScene.h"
#include "inventory/InventoryVideoIcon.h"
#include "inventory/VideoWatchReward.h"
#include "persistence/Serialization.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "publisher/PublisherBridge.h"
#include "publisher/PublisherMessages.h"
#include "publisher/PublisherReceiver.h"
#include "world/BlockObj.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// One catalogue entry of a test; Build turns the rows into BlockObj components in the order given.
// Zero videos marks a block that is free from the start.
struct CatalogueRow {
    BlockType type;
    BlockCategory category;
    int videosToUnlock;
};

// The four free blocks every catalogue starts with.
inline std::vector<CatalogueRow> WithStarters(std::vector<CatalogueRow> rows) {
    std::vector<CatalogueRow> all = {{BlockType::Sand, BlockCategory::Basic, 0},
                                     {BlockType::GrassBlock, BlockCategory::Basic, 0},
                                     {BlockType::Gravel, BlockCategory::Basic, 0},
                                     {BlockType::GravelGrass, BlockCategory::Basic, 0}};
    // The starters go in front, so a test's own rows begin at fifth place in scene order. An empty
    // list gives a catalogue of just these four.
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

// The inventory as the world scene builds it (menu, HUD slots, reward screen) over a catalogue
// of the test's own, with the message box, the publisher's receiver and a recording service,
// in a fresh data folder. The player is a bare controller that only holds what it is handed.
class InventoryTest : public ::testing::Test {
public:
    // 20 frames a second, so 2 s is 40 frames.
    static constexpr float frameTime = 0.05f;

protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's folder; a
        // leftover folder of the same name is deleted before use.
        folder_ =
            std::filesystem::temp_directory_path() / ("hh-inventory-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        engine::Paths::SetRoot(folder_);
        engine::Preferences::Reset();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        PublisherMessages::Reset();
        // The completion is static, so one left by an earlier test could otherwise receive this
        // test's answer.
        PublisherReceiver::SetPendingCompletion(nullptr);
        // In place before a scene exists, so commands sent during the first frame are recorded as
        // well.
        PublisherBridge::SetService(std::make_unique<RecordingService>(sent_));
    }
    void TearDown() override {
        // The service was given sent_ to write to, so it has to go before the fixture's members
        // do.
        PublisherBridge::SetService(nullptr);
        PublisherMessages::Reset();
        PublisherReceiver::SetPendingCompletion(nullptr);
        engine::ui::EventSystem::Reset();
        engine::Input::Reset();
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        // Comes last, after the root points back at the defaults, so no step above works on a
        // folder that is gone.
        std::filesystem::remove_all(folder_);
    }

    // Builds the scene over these entries (in this scene order) and runs its first frame.
    void Build(const std::vector<CatalogueRow>& rows) {
        // A bare object stands for the block's model; a test that counts models passes its own
        // factory to BuildWith.
        BuildWith(rows, [](engine::GameObject* parent) {
            return engine::GameObject::Create("Model", parent);
        });
    }
    void BuildWith(const std::vector<CatalogueRow>& rows, engine::Resources::Factory model) {
        engine::Scene& scene = engine_.scenes().activeScene();
        engine::GameObject::Create("Publisher", scene)->AddComponent<PublisherReceiver>();
        box_ = &CreateMessageBoxPanel(scene);
        engine::GameObject* catalogue = engine::GameObject::Create("Catalogue", scene);
        std::vector<BlockObj*> entries;
        for (const CatalogueRow& row : rows) {
            // The object belongs to the scene; entries only collects the component's address to
            // hand to InventoryScene::Build.
            auto& entry =
                engine::GameObject::Create(std::string(BlockTypeName(row.type)), catalogue)
                    ->AddComponent<BlockObj>();
            entry.type = row.type;
            entry.category = row.category;
            entry.videosToUnlock = row.videosToUnlock;
            entry.model = model;
            entries.push_back(&entry);
        }
        hud_ = PlayerHud::Build(scene);
        player_ = &engine::GameObject::Create("Player", scene)->AddComponent<PlayerController>();
        player_->SetEnabled(false); // holds the entry; moves nothing
        parts_ = InventoryScene::Build(scene, entries, hud_, player_, nullptr);
        inventory_ = parts_.controller;
        // Called once hud_, player_, parts_ and inventory_ are set, because an override may wire
        // its own objects to them, and before the first frame, so those objects take part in it.
        AddToScene(scene);
        Frame();
    }

    // More of the world scene, built before its first frame.
    virtual void AddToScene(engine::Scene& /*scene*/) {}

    void Frame(float seconds = frameTime) { engine_.Frame(seconds); }
    void Frames(int count, float seconds = frameTime) {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }
    void PressKey(engine::Key key) {
        // Down for one frame and up for the next, so pressing the same key again is seen as a new
        // press.
        engine::Input::SetKey(key, true);
        Frame();
        engine::Input::SetKey(key, false);
        Frame();
    }
    // Answers the pending video and runs the frame that delivers the answer.
    void AnswerVideo(bool watched) {
        PublisherMessages::Post(watched ? "callMsg" : "callFail", watched ? "rewarded" : "closed");
        Frame();
    }
    std::vector<std::string> VideoTags() const {
        // Other commands, such as the ADShowNative sent when the menu opens, are passed over. The
        // list covers the whole test in sending order, not just the latest step.
        std::vector<std::string> tags;
        for (const PublisherCommand& command : sent_)
            if (command.name == "ADShowVideo")
                tags.push_back(command.FirstText());
        return tags;
    }

    // Returns null for a block that is not in the test's catalogue, so a caller that dereferences
    // the result must ask for one that Build was given.
    BlockObj* Entry(BlockType type) const {
        for (BlockObj* entry : inventory_->blockObjs)
            if (entry->type == type)
                return entry;
        return nullptr;
    }
    engine::GameObject& Button(BlockType type) const {
        engine::GameObject* button = inventory_->BlockButton(type);
        // An expectation and not a fatal assertion, which gtest allows only in functions returning
        // void.
        EXPECT_NE(button, nullptr) << BlockTypeName(type);
        return *button;
    }
    InventoryVideoIcon& Marks(BlockType type) const {
        return *Button(type).GetComponent<InventoryVideoIcon>();
    }
    float IconAlpha(BlockType type) const {
        return Button(type).GetComponentInChildren<engine::ui::RawImage>(true)->color.a;
    }
    void PressPalette(BlockType type) {
        Button(type).GetComponent<engine::ui::Button>()->Press();
        Frame();
    }
    // An empty slot reads as None, so a test can compare it like any block.
    BlockType SlotType(int slot) const {
        const BlockObj* held =
            inventory_->selectionButtons[static_cast<std::size_t>(slot)]->CurrentBlock;
        return held ? held->type : BlockType::None;
    }
    BlockType Equipped() const { return player_->EquippedBlockType; }
    // The box on screen, or empty.
    std::string BoxTitle() const {
        const auto* shown = box_->CurrentMessage();
        return shown ? shown->Title : std::string();
    }
    void AnswerBox(RuMsgBoxResponse response) {
        // A response other than YES or NO presses the OK button.
        engine::ui::Button* button = response == RuMsgBoxResponse::YES  ? box_->ButtonYes.get()
                                     : response == RuMsgBoxResponse::NO ? box_->ButtonNo.get()
                                                                        : box_->ButtonOk.get();
        button->Press();
        Frame();
    }
    // Null counts as hidden, so pointers that may be unset can be passed unchecked.
    static bool Shown(const engine::GameObject* object) { return object && object->activeSelf(); }

    // Declared ahead of engine_, so the list outlives the scene whose objects send the commands.
    std::vector<PublisherCommand> sent_;
    engine::Engine engine_;
    RuMessageBox* box_ = nullptr;
    PlayerHud hud_;
    PlayerController* player_ = nullptr;
    InventoryScene::Parts parts_;
    InventoryController* inventory_ = nullptr;

private:
    std::filesystem::path folder_;
};
