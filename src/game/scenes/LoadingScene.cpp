/*
 * Builds the loading scene: a canvas that carries the MainGameLoader component, with the shared
 * backdrop and a caption just above the centre.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/MainGameLoader.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneLook.h"

namespace GameScenes {

void BuildLoading(engine::Scene& scene) {
    using namespace engine::ui;
    AddSceneServices(scene);
    Canvas& canvas = CreateCanvas("Loading Canvas", scene);
    canvas.gameObject().AddComponent<MainGameLoader>();
    // Added before the caption, because later siblings are drawn over earlier ones.
    SceneLook::Backdrop(canvas.gameObject());
    SceneLook::CreateShadowedText(canvas.gameObject(), "Text", "加载中…", 92.0f, 5.0f)
        .Place({0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 130.0f});
}

} // namespace GameScenes
