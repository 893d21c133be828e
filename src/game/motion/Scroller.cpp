/*
 * Sets the linked view's vertical position to zero, if there is one.
 */
#include "game/motion/Scroller.h"

void Scroller::Scroll() {
    if (engine::ui::ScrollRect* view = scrollRect.get())
        view->SetVerticalNormalizedPosition(0.0f);
}
