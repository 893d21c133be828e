#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>

// A small notice panel; notices that arrive while it is up are added below the earlier ones.
class UIPopup : public engine::Component {
public:
    engine::Weak<engine::GameObject> panel;
    engine::Weak<engine::ui::Text> messageText;

    void Show(const std::string& text);
};
