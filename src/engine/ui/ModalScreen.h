#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace engine::ui {

// Marks a screen shown over the game world (a message box, the settings, a menu, a chat).
// Put one on the screen's root object: the screen is up exactly while that object is active, so
// showing and hiding the object is all a screen does to join and leave the stack.
//
// While any screen is up, the desktop pointer is free (a captured one is let go and a click
// does not capture it) and the world's own controls stand still (AnyUp). The back key goes to
// one place per press: the topmost screen (highest layer; among equal layers the one shown
// last), or the world when no screen is up. Each reader asks with TakeBackPress, which says yes
// at most once per press, so a screen that closes on the back key never hands the same press
// on to the screen below it or to the world.
class ModalScreen : public Component {
public:
    // Screens on a higher layer are above; On() takes the sorting order of the screen's canvas.
    int layer = 0;

    // The marker of the screen whose root is `root`, added if it has none yet.
    static ModalScreen& On(GameObject& root);

    void OnEnable() override;
    void OnDisable() override;

    bool IsUp() const { return isActiveAndEnabled(); }
    bool IsTopmost() const;
    // True once, in the frame the back key went down, when this screen is the topmost.
    bool TakeBackPress();

    static bool AnyUp();
    static ModalScreen* Topmost();
    // True once, in the frame the back key went down, when no screen is up.
    static bool TakeWorldBackPress();

private:
    static bool ClaimBackPress();

    std::uint64_t shownOrder_ = 0;
};

} // namespace engine::ui
