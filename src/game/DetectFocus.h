#pragma once

#include "engine/core/Component.h"

// Tracks whether the game window has the focus; input is ignored while it does not.
class DetectFocus : public engine::Component {
public:
    static inline bool focused = true;

    void OnApplicationFocus(bool hasFocus) override { focused = hasFocus; }
};
