/*
 * Shows a creature's happiness as a bar fill and one face out of several. OnUpdate reads the value
 * through the weak aiController link and, for the floating meter, places it over the creature and
 * turns it with the camera. That meter drops its link after each update, so SetPony has to come
 * again before the next one or the meter hides.
 */
#include "creatures/AIHappiness.h"

#include "creatures/Creature.h"
#include "creatures/RuAIController.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalScreen.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace {

// NaN is caught first because std::clamp would pass it through, and FaceIndex casts the result to
// an integer.
float InRange(float happiness) {
    return std::isnan(happiness) ? 0.0f : std::clamp(happiness, 0.0f, 1.0f);
}

} // namespace

int AIHappiness::FaceIndex(float happiness, int faces) {
    if (faces <= 0)
        return -1;
    const float h = InRange(happiness);
    // With 5 faces, 0.5 gives 0.6 * 4 = 2.4, so face 2, and the last face shows from about 0.9 on.
    // With 11 or more faces a full 1.0 lands past the end, hence the clamp.
    const int index = static_cast<int>((h + 0.1f) * static_cast<float>(faces - 1));
    return std::clamp(index, 0, faces - 1);
}

void AIHappiness::SetPony(RuAIController* creature) {
    aiController = creature;
}

void AIHappiness::SetHappiness(float happiness) {
    const float h = InRange(happiness);
    if (fillBar)
        fillBar->SetFillAmount(h);
    const int shown = FaceIndex(h, static_cast<int>(emojiFaces.size()));
    for (std::size_t i = 0; i < emojiFaces.size(); ++i)
        if (emojiFaces[i])
            emojiFaces[i]->SetActive(static_cast<int>(i) == shown);
}

void AIHappiness::OnUpdate(float /*dt*/) {
    RuAIController* creature = aiController.get();
    const float happiness = creature && creature->creature ? creature->creature->Happiness() : 0.0f;
    if (!goAboveCharacter) {
        if (creature)
            SetHappiness(happiness);
        return;
    }
    // The world's canvases are drawn last, with the world camera's view: over a screen that
    // shows a camera of its own (the egg's stage) the meter would hang in that picture.
    if (happinessMeter)
        happinessMeter->SetActive(creature != nullptr && !engine::ui::ModalScreen::AnyUp());
    if (creature) {
        SetHappiness(happiness);
        FloatAbove(*creature);
    }
    aiController.reset();
}

void AIHappiness::FloatAbove(const RuAIController& creature) {
    if (!happinessMeter)
        return;
    engine::Transform& meter = happinessMeter->transform();
    meter.SetPosition(creature.transform().position() + glm::vec3(0.0f, heightAbove, 0.0f));
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    glm::vec3 forward = camera->transform().forward();
    // Dropping the height part keeps the meter upright. A camera looking straight up or down
    // leaves nothing to normalize, so the meter then keeps its last rotation.
    forward.y = 0.0f;
    if (glm::length(forward) < 1e-5f)
        return;
    meter.SetRotation(engine::LookRotation(glm::normalize(forward)));
}
