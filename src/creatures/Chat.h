#pragma once

#include "creatures/ChatReplies.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class InputField;
class RawImage;
class Text;
} // namespace ui
} // namespace engine
class RuAIController;
class Scroller;

// The chat screen: the player types a line, it appears in a "USER" bubble, the creature's
// happiness rises by 0.05 (to at most 1), and a second later the creature answers in a bubble
// titled with its name. The screen also renames the creature, refusing names that contain a
// refused word. While it is open the player neither moves nor looks, the creature stands still
// and its film camera shows it on the screen, and everything goes to the creature the chat was
// opened with, even when another one comes nearer. Back (Escape) closes it.
class Chat : public engine::Component {
public:
    // Bubble templates (resource paths), instantiated under chatHolder.
    std::string PlayerChatPanelPrefab;
    std::string PonyChatPanelPrefab;
    engine::GameObject* chatHolder = nullptr;
    Scroller* scroll = nullptr;
    engine::GameObject* chatScreen = nullptr;
    // Game controls hidden while the chat screen is open; each comes back as it was (the offer
    // button may have gone for good meanwhile).
    engine::Weak<engine::GameObject> ControlsUI;
    engine::Weak<engine::GameObject> PonyInteract;
    engine::Weak<engine::GameObject> Inventory;
    engine::Weak<engine::GameObject> popupVideo;
    // The settings corner (settings and quality buttons), on a canvas above the chat's.
    std::vector<engine::Weak<engine::GameObject>> hudCorner;
    engine::ui::Text* PonyName = nullptr;
    // Set every frame by the game manager while it has a target.
    RuAIController* TargetPony = nullptr;
    engine::ui::InputField* inputField = nullptr;
    engine::ui::InputField* creatureInputField = nullptr;
    // The player (its first-person controller).
    engine::GameObject* player = nullptr;
    std::vector<std::string> badWords;
    std::shared_ptr<const std::string> badWordsFile;
    // Shows what the creature's film camera sees.
    engine::ui::RawImage* filmImage = nullptr;
    // The reply routine's random draws; the global generator unless a test sets its own.
    ChatReplies::Draw draw;

    static constexpr float happinessPerLine = 0.05f;
    static constexpr double replyDelaySeconds = 1.0;
    static constexpr std::string_view playerTitle = "USER";

    // Loads the refused words.
    void Start() override;
    // Back closes the chat.
    void Update() override;

    void ChatReceived(std::string line);
    void ToggleChat();
    void ChangeCreatureName();
    bool ProfanityCheck(std::string_view text) const;
    void ResetCreatureText();

    bool IsOpen() const;
    // The creature spoken to: the one the open chat was opened with, else the target.
    RuAIController* Partner() const;

private:
    engine::Routine Reply(std::string line, engine::Weak<RuAIController> creature);
    engine::Routine ScrollAtEndOfFrame();
    void AddBubble(const std::string& prefab, const std::string& title, const std::string& text);
    void OpenWith(RuAIController* creature);
    void CloseChat();
    std::vector<engine::GameObject*> HiddenControls() const;
    void HideControls();
    void RestoreControls();

    engine::Weak<RuAIController> chatting_;
    bool controlsBefore_ = true;
    // Which hidden controls were shown when the chat opened.
    std::vector<bool> shownBefore_;
};
