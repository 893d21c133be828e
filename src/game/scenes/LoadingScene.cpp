#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/MainGameLoader.h"
#include "game/scenes/GameScenes.h"

namespace GameScenes {

void BuildLoading(engine::Scene& scene) {
    using namespace engine::ui;
    AddSceneServices(scene);
    Canvas& canvas = CreateCanvas("Loading Canvas", scene);
    canvas.gameObject().AddComponent<MainGameLoader>();
    Image& cover = CreatePanel(canvas.gameObject(), "Cover", {0.16f, 0.55f, 0.32f, 1.0f}, false);
    RectOf(cover).Stretch({-400.0f, -300.0f, -400.0f, -300.0f});
    Text& text = CreateText(canvas.gameObject(), "Text", "加载中…", 56.0f);
    RectOf(text).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 100.0f});
}

} // namespace GameScenes
