/*
 * Start derives a fade rate from the text's present alpha, and Update subtracts it frame by frame
 * once the delay has passed.
 */
#include "game/motion/TextMeshFadeAlpha.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

void TextMeshFadeAlpha::Start() {
    auto* text = gameObject().GetComponent<engine::TextMesh>();
    if (!text) {
        engine::log::Warning("ui", "TextMeshFadeAlpha on {}: no TextMesh to fade",
                             gameObject().name());
        return;
    }
    // An alpha of 0.8 over 2 s falls by 0.4 per second, so fainter text takes just as long.
    perSecond = text->alpha() / duration;
    startTime = engine::Time::time() + delay;
}

void TextMeshFadeAlpha::Update() {
    if (engine::Time::time() < startTime)
        return;
    if (auto* text = gameObject().GetComponent<engine::TextMesh>())
        text->SetAlpha(text->alpha() - perSecond * engine::Time::deltaTime());
}
