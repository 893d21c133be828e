/*
 * Measures the CPU cost of laying out a crowded canvas and turning it into quads, without opening
 * a display. The widget tree is built once, before timing starts. The loop then runs Layout and
 * Build on the unchanged tree at a fixed size, reusing one mesh, whose final quad and batch counts
 * are reported.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchLayer.h"
#include "engine/input/TouchWidgets.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/Widgets.h"
#include "platform/text/FreeTypeFont.h"

#include <fmt/format.h>

#include <benchmark/benchmark.h>

namespace {

using engine::GameObject;
using namespace engine::ui;

// A game screen at its busiest: an open inventory of 120 block buttons on four tab grids and 21
// creature buttons, a chat list of 200 lines, the touch controls. One iteration lays it out and
// builds its quads, as each frame does.
void LayoutAndBuild(benchmark::State& state) {
    engine::Engine engine;
    platform::FreeTypeFont font;
    // Set before any text or button is created. The pointer refers to a local, so it must be
    // cleared before this function ends.
    Font::SetDefault(&font);
    Canvas& canvas = CreateCanvas("Canvas");
    for (int tab = 0; tab < 5; ++tab) {
        GameObject& grid = CreateWidget("Tab", &canvas.gameObject());
        // All five grids take the same place and none is hidden, so their 4 x 30 + 21 = 141
        // buttons are all in the tree together.
        RectOf(grid).Place({0.0f, 1.0f}, {40.0f, -40.0f}, {700.0f, 0.0f});
        auto& layout = grid.AddComponent<GridLayoutGroup>();
        layout.cellSize = {96.0f, 96.0f};
        layout.spacing = {8.0f, 8.0f};
        layout.padding.left = 12.0f;
        layout.fitHeight = true;
        for (int i = 0; i < (tab < 4 ? 30 : 21); ++i)
            CreateButton(grid, "Block", fmt::format("{}", i));
    }
    ScrollRect& chat = CreateScrollView(canvas.gameObject(), "Chat");
    RectOf(chat).Place({1.0f, 1.0f}, {-20.0f, -20.0f}, {500.0f, 600.0f});
    for (int i = 0; i < 200; ++i)
        CreateText(chat.content->gameObject(), "Line",
                   fmt::format("{} 小飞龙向你打招呼！Hello!", i), 24.0f);
    GameObject& controls = CreateWidget("Controls", &canvas.gameObject());
    RectOf(controls).Stretch();
    controls.AddComponent<engine::TouchLayer>();
    engine::CreateTouchStick(controls);
    for (const char* name : {"Jump", "Dig", "Place", "Fire", "Fly", "Inventory", "Dismount"})
        engine::CreateTouchButton(controls, name, name);
    UiMesh mesh;
    for (auto _ : state) {
        // Layout comes first because the quads are built from the rectangles it works out.
        canvas.Layout({2400.0f, 1080.0f});
        canvas.Build(mesh);
        benchmark::DoNotOptimize(mesh.quadCount());
    }
    state.counters["quads"] = static_cast<double>(mesh.quadCount());
    state.counters["batches"] = static_cast<double>(mesh.batches().size());
    // The font is destroyed on return, and the default would otherwise be left pointing at it.
    Font::SetDefault(nullptr);
}
BENCHMARK(LayoutAndBuild)->Unit(benchmark::kMillisecond);

} // namespace
