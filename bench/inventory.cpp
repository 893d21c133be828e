// The inventory's palette build in the world scene's first frame: one icon button per catalogue
// entry, every icon rendered once into its own render texture, then the quick-bar fill. Needs a
// GL context: run under Xvfb (software GL there) or SDL_VIDEODRIVER=offscreen. Goal: under
// 300 ms for the whole catalogue, and no icon drawn again in the frames after.
#include "blocks/BlockTemplates.h"
#include "blocks/ShapedBlockTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/EventSystem.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryScene.h"
#include "platform/Display.h"
#include "player/PlayerHud.h"
#include "world/BlockCatalogue.h"
#include "world/BlockObj.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

struct Stage {
    engine::Engine engine;
    InventoryController* controller = nullptr;

    Stage() {
        engine::Scene& scene = engine.scenes().activeScene();
        engine::GameObject* catalogue = engine::GameObject::Create("Catalogue", scene);
        const std::vector<BlockObj*> entries = BlockCatalogue::Instantiate(*catalogue);
        PlayerHud hud = PlayerHud::Build(scene);
        controller = InventoryScene::Build(scene, entries, hud, nullptr, nullptr).controller;
    }
};

void BM_BuildPalette(benchmark::State& state) {
    static std::unique_ptr<platform::Display> display = [] {
        auto folder = std::filesystem::temp_directory_path() /
                      ("hh-bench-inventory-" + std::to_string(::getpid()));
        engine::Paths::SetRoot(folder);
        engine::Preferences::Reset();
        BlockTemplates::RegisterMissing();
        ShapedBlockTemplates::RegisterMissing();
        return platform::Display::Open({"inventory bench", 1280, 720, false, false});
    }();
    if (!display) {
        state.SkipWithError("no GL context");
        return;
    }
    int later = 0;
    std::size_t icons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Stage> stage;
        stage.emplace();
        state.ResumeTiming();
        stage->engine.Frame(1.0f / 60.0f); // the controller's start builds the palette
        display->WaitForGpu();
        state.PauseTiming();
        // The frames after draw the world and the interface, never an icon again.
        for (int frame = 0; frame < 3; ++frame) {
            stage->engine.Frame(1.0f / 60.0f);
            display->renderer().RenderFrame();
        }
        icons = stage->controller->blockObjs.size();
        for (const BlockObj* entry : stage->controller->blockObjs)
            later += entry->rt ? entry->rt->renderCount() - 1 : 0;
        stage.reset();
        engine::ui::EventSystem::Reset();
        state.ResumeTiming();
    }
    state.counters["icons"] = static_cast<double>(icons);
    state.counters["later_icon_draws"] = later;
}

} // namespace

BENCHMARK(BM_BuildPalette)->Unit(benchmark::kMillisecond)->Iterations(5);
