#pragma once

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Button;
class InputField;
class ScrollRect;
} // namespace ui
} // namespace engine
class AIHappiness;
class Chat;

// The chat screen on a canvas of its own, over the game's controls: the creature's name at the
// top, the creature live from its film camera with the chat meter and the rename field under
// it, the list of bubbles, the line field with 发送 Send, and 关闭 Close. The Chat component sits
// on the canvas, which stays active, so back can close the screen. Script names: "ChatLine",
// "ChatSend", "ChatRename", "ChatRenameOk", "ChatClose".
struct ChatScreen {
    static constexpr int sortingOrder = 48; // above the quick bar, below the settings
    static constexpr const char* lineName = "ChatLine";
    static constexpr const char* sendName = "ChatSend";
    static constexpr const char* renameName = "ChatRename";
    static constexpr const char* renameOkName = "ChatRenameOk";
    static constexpr const char* closeName = "ChatClose";

    Chat* chat = nullptr;
    AIHappiness* meter = nullptr;
    engine::GameObject* screen = nullptr;
    engine::ui::InputField* line = nullptr;
    engine::ui::InputField* rename = nullptr;
    engine::ui::Button* send = nullptr;
    engine::ui::Button* renameOk = nullptr;
    engine::ui::Button* close = nullptr;
    engine::ui::ScrollRect* list = nullptr;

    // Builds the screen closed; the caller sets the chat's hidden controls and player.
    static ChatScreen Build(engine::Scene& scene);
};
