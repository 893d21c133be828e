/*
 * Clamps a happiness value, remembers it and fills the optional bar image.
 */
#include "game/TutorialLoveBar.h"

#include "engine/ui/Image.h"

#include <algorithm>

void TutorialLoveBar::SetHappiness(float happiness) {
    shown_ = std::clamp(happiness, 0.0f, 1.0f);
    if (fill)
        fill->SetFillAmount(shown_);
}
