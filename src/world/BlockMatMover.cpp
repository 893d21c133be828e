/*
 * Selects the part of the atlas a model shows, once, when the component starts.
 */
#include "world/BlockMatMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

void BlockMatMover::Start() {
    if (!renderer) {
        engine::log::Warning("catalogue", "BlockMatMover on \"{}\" has no renderer",
                             gameObject().name());
        return;
    }
    // XPos 2 and YPos 3 give the offset (0.2, -0.05).
    renderer->material().SetTextureOffset(
        "_MainTex", {static_cast<float>(XPos) * 0.1f, static_cast<float>(YPos) * (-1.0f / 60.0f)});
}
