#pragma once

#include "engine/core/Component.h"

#include <string_view>

namespace engine::ui {
class Text;
}

// One bubble of the chat list: who speaks and what they say. Two templates exist, one for the
// player's lines and one for the creature's; each is as tall as its text needs in the list.
class ChatPanel : public engine::Component {
public:
    static constexpr std::string_view playerTemplate = "Chat/PlayerChatPanel";
    static constexpr std::string_view ponyTemplate = "Chat/PonyChatPanel";

    engine::ui::Text* Title = nullptr;
    engine::ui::Text* Text = nullptr;

    // Registers both templates unless a scene brought its own.
    static void RegisterMissing();
};
