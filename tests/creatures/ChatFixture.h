#pragma once

#include "creatures/AIHappiness.h"
#include "creatures/Chat.h"
#include "creatures/ChatPanel.h"
#include "creatures/ChatScreen.h"
#include "creatures/CreatureFixture.h"
#include "creatures/CreaturePanel.h"
#include "creatures/HappinessMeter.h"
#include "creatures/PonyMenu.h"
#include "creatures/RuPonyController.h"
#include "engine/core/Log.h"
#include "engine/input/TouchLayer.h"
#include "game/GameManager.h"

#include <fstream>
#include <sstream>

// The creature panel, the chat screen and both meters on the player's HUD, with a game manager
// that drives the player, the creatures and the meters as the world scene's does. The chat's
// random draws are the test's: every entry index 0, and `chance` for the 0-99 draw.
class ChatTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        driver->SetEnabled(false);
        engine::Scene& scene = engine_.scenes().activeScene();
        game = &engine::GameObject::Create("Game Manager", scene)->AddComponent<GameManager>();
        game->creatureManager = manager;
        manager->gameManager = game;
        panel = CreaturePanel::Build(hud, *game);
        screen = ChatScreen::Build(scene);
        chat = screen.chat;
        chat->player = &movement->gameObject();
        chat->PonyInteract = panel.interact;
        chat->ControlsUI = &hud.touchLayer->gameObject();
        chat->draw = [this](int min, int max) {
            return max == 100 ? chance : min;
        };
        panel.menu->chat = chat;
        game->ponyChat = chat;
        game->chatAIHappiness = screen.meter;
        game->aiHappiness = &HappinessMeter::BuildFloating(scene);
        logFile = std::filesystem::temp_directory_path() /
                  ("hh-chat-" + std::to_string(::getpid()) + ".log");
        engine::log::OpenFile(logFile);
        Ground(kLand);
        Put({0.0f, Standing(kLandSurface), 0.0f}); // looking north
        RunFrames(1);
    }
    void TearDown() override {
        engine::log::CloseFile();
        std::filesystem::remove(logFile);
        CreatureTest::TearDown();
    }

    RuPonyController& AddPony(glm::vec3 at) {
        auto* pony =
            dynamic_cast<RuPonyController*>(manager->SpawnCreature(at, std::make_shared<::Pony>()));
        engine::Physics::SyncTransforms();
        RunFrames(1); // it starts
        return *pony;
    }
    // The bubbles in the list, oldest first: title and text.
    std::vector<std::pair<std::string, std::string>> Bubbles() const {
        std::vector<std::pair<std::string, std::string>> bubbles;
        for (const auto& child : chat->chatHolder->children())
            if (const auto* bubble = child->GetComponent<ChatPanel>())
                bubbles.emplace_back(bubble->Title->text, bubble->Text->text);
        return bubbles;
    }
    std::string Log() const {
        engine::log::CloseFile();
        std::ifstream file(logFile);
        std::stringstream text;
        text << file.rdbuf();
        engine::log::OpenFile(logFile);
        return text.str();
    }
    // Seconds at the fixture's frame of 0.02 s.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / 0.02f + 0.5f)); }

    GameManager* game = nullptr;
    CreaturePanel panel;
    ChatScreen screen;
    Chat* chat = nullptr;
    int chance = 0;
    std::filesystem::path logFile;
};
