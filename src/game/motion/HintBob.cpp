/*
 * Offsets a widget along direction by a cosine phase running from 0 to 1 and back, added to its
 * resting position.
 */
#include "game/motion/HintBob.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

void HintBob::OnEnable() {
    time_ = 0.0f;
}

void HintBob::Update() {
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect)
        return;
    // Taken once and kept when enabled again, so a bob interrupted midway does not become the new
    // rest.
    if (!restTaken_) {
        rest_ = rect->anchoredPosition;
        restTaken_ = true;
    }
    time_ += engine::Time::deltaTime();
    // Out quickly, back slowly: a tap's rhythm rather than a swing.
    const float phase = 0.5f - 0.5f * std::cos(time_ * cyclesPerSecond * 6.2831853f);
    rect->anchoredPosition = rest_ + direction * phase;
}
