// Frame cost of the real renderer over 300 chunk-sized terrain meshes, and the CPU cost of
// collecting and submitting them. Needs a GL context: run under Xvfb or SDL_VIDEODRIVER=offscreen.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/atlas/AtlasLayout.h"
#include "game/RestorePicture.h"
#include "platform/Display.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace engine;

namespace {

constexpr int kChunkSize = 10;
constexpr int kChunksX = 20, kChunksZ = 15; // 300 chunks

// Rolling terrain: the visible faces of a 10 x 10 column field, as a chunk mesh would hold them.
std::shared_ptr<Mesh> ChunkMesh(int originX, int originZ) {
    // Takes chunk-local coordinates but samples by world column, so neighbouring chunks agree
    // along their seam. It is also asked for columns just outside the chunk, at -1 or 10. Heights
    // stay between 3 and 17.
    auto height = [&](int x, int z) {
        float wx = static_cast<float>(originX + x), wz = static_cast<float>(originZ + z);
        return 10 + static_cast<int>(4.0f * std::sin(wx * 0.21f) + 3.0f * std::cos(wz * 0.17f));
    };
    std::vector<glm::vec3> v;
    std::vector<std::int32_t> t;
    std::vector<glm::vec2> uv;
    // Corners must come in the order that makes (b - a) x (c - a) point out of the block. The
    // index n is read before the insert: with 8 vertices held, the new triangles are 8, 9, 10 and
    // 8, 10, 11. Quads share no vertices, so each face can have its own texture cell and normal.
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, int cellX, int cellY) {
        auto n = static_cast<std::int32_t>(v.size());
        v.insert(v.end(), {a, b, c, d});
        for (int i : {0, 1, 2, 0, 2, 3})
            t.push_back(n + i);
        auto r = atlas::CellUV(cellX, cellY);
        uv.insert(uv.end(),
                  {{r.max.x, r.min.y}, {r.max.x, r.max.y}, {r.min.x, r.max.y}, {r.min.x, r.min.y}});
    };
    for (int x = 0; x < kChunkSize; ++x)
        for (int z = 0; z < kChunkSize; ++z) {
            int top = height(x, z);
            float fx = static_cast<float>(x), fz = static_cast<float>(z), h = 0.5f;
            float y = static_cast<float>(top);
            // Blocks are centred on whole coordinates, so a column of height 12 has its top face
            // at y = 12.5.
            quad({fx - h, y + h, fz + h}, {fx + h, y + h, fz + h}, {fx + h, y + h, fz - h},
                 {fx - h, y + h, fz - h}, 0, 2);
            // Exposed sides down to the lower neighbour, east and south (west and north mirror).
            for (int yy = height(x + 1, z) + 1; yy <= top; ++yy) {
                // With top 12 and a neighbour of 10 this runs for 11 and 12, giving two quads; a
                // neighbour as high or higher gives none. At the rim of the field the height
                // formula simply continues, so no wall down to the bottom is built there.
                float c = static_cast<float>(yy);
                quad({fx + h, c - h, fz - h}, {fx + h, c + h, fz - h}, {fx + h, c + h, fz + h},
                     {fx + h, c - h, fz + h}, 3, 2);
            }
            for (int yy = height(x, z - 1) + 1; yy <= top; ++yy) {
                float c = static_cast<float>(yy);
                quad({fx - h, c - h, fz - h}, {fx - h, c + h, fz - h}, {fx + h, c + h, fz - h},
                     {fx + h, c - h, fz - h}, 4, 2);
            }
            for (int yy = height(x - 1, z) + 1; yy <= top; ++yy) {
                float c = static_cast<float>(yy);
                quad({fx - h, c - h, fz + h}, {fx - h, c + h, fz + h}, {fx - h, c + h, fz - h},
                     {fx - h, c - h, fz - h}, 5, 2);
            }
            for (int yy = height(x, z + 1) + 1; yy <= top; ++yy) {
                float c = static_cast<float>(yy);
                quad({fx + h, c - h, fz + h}, {fx + h, c + h, fz + h}, {fx - h, c + h, fz + h},
                     {fx - h, c - h, fz + h}, 2, 2);
            }
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->SetUVs(uv);
    mesh->RecalculateNormals();
    return mesh;
}

// The engine is declared before the display, so it exists when the display is opened and is
// destroyed after it.
struct World {
    Engine engine;
    std::unique_ptr<platform::Display> display;
    // Not owned here, and null when no display could be opened, so display must be checked before
    // Aim is called.
    Camera* camera = nullptr;
    long long triangles = 0;

    World() {
        display = platform::Display::Open({"render bench", 1280, 720, false, false});
        if (!display)
            return;
        auto material = Materials::SolidBlocks();
        for (int cx = 0; cx < kChunksX; ++cx)
            for (int cz = 0; cz < kChunksZ; ++cz) {
                GameObject* chunk = GameObject::Create("chunk");
                // Integer halves (10 and 7) put the chunk origins at -100 to 90 in x and -70 to 70
                // in z. The same origin picks the heights and places the chunk-local mesh; if the
                // two differed, the seams would no longer fit.
                int ox = (cx - kChunksX / 2) * kChunkSize, oz = (cz - kChunksZ / 2) * kChunkSize;
                chunk->transform().SetPosition({static_cast<float>(ox), 0, static_cast<float>(oz)});
                auto mesh = ChunkMesh(ox, oz);
                triangles += static_cast<long long>(mesh->triangles().size() / 3);
                chunk->AddComponent<MeshFilter>().SetMesh(mesh);
                chunk->AddComponent<MeshRenderer>(material);
            }
        GameObject* eye = GameObject::Create("camera");
        camera = &eye->AddComponent<Camera>();
        RenderSettings::fog = true;
    }

    // far = 0: above the field looking down at all of it, nothing culled.
    void Aim(float far) {
        // Zero selects the overview rather than a distance. The farthest corner of the field is
        // about 280 units from this eye, well inside the far plane of 1000.
        if (far <= 0.0f) {
            camera->transform().SetPosition({0, 160, -130});
            camera->transform().LookAt({0, 10, 0});
            camera->farClipPlane = 1000.0f;
        } else {
            camera->transform().SetPosition({0, 20, 0});
            camera->transform().SetEulerAngles({15, 30, 0});
            camera->farClipPlane = far;
        }
        // One frame is drawn and finished here, before the caller starts its clock, so first-time
        // uploads stay out of the figures.
        display->renderer().RenderFrame(); // uploads
        display->WaitForGpu();
    }
};

// Built on the first call and then shared, so the 300 meshes are made once. The camera keeps its
// last aim between benchmarks, so each must aim it again. A failed display open is kept too: later
// benchmarks skip without another try.
World& TheWorld() {
    static World world;
    return world;
}

// The field aimed at the benchmark's far distance, or null (the benchmark skipped) without GL.
World* AimedWorld(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.display) {
        state.SkipWithError("no GL context");
        return nullptr;
    }
    world.Aim(static_cast<float>(state.range(0)));
    return &world;
}

void Report(benchmark::State& state, World& world) {
    state.counters["draws"] = world.display->drawCalls();
    state.counters["triangles"] = static_cast<double>(world.display->triangles());
    // The total built into the meshes, the same at any far distance, as a yardstick for the
    // triangles the display reports.
    state.counters["field_triangles"] = static_cast<double>(world.triangles);
}

void BM_FrameWithGpu(benchmark::State& state) {
    World* world = AimedWorld(state);
    if (!world)
        return;
    for (auto _ : state) {
        world->display->renderer().RenderFrame();
        // Waiting inside the timed part makes the iteration include the GPU's work, not just its
        // submission.
        world->display->WaitForGpu();
    }
    Report(state, *world);
}

void BM_SubmissionOnly(benchmark::State& state) {
    World* world = AimedWorld(state);
    if (!world)
        return;
    for (auto _ : state) {
        world->display->renderer().RenderFrame();
        // The wait is off the clock but still needed: without it, unfinished frames could pile up
        // and a later RenderFrame might block on them.
        state.PauseTiming();
        world->display->WaitForGpu();
        state.ResumeTiming();
    }
    Report(state, *world);
}

void BM_CollectAndSort(benchmark::State& state) {
    World* world = AimedWorld(state);
    if (!world)
        return;
    // Kept outside the loop so that its construction is not timed and the last result can be
    // counted afterwards.
    FrameScene scene;
    for (auto _ : state) {
        // The aspect ratio matches the 1280 x 720 display.
        SceneCollector::Collect(*world->camera, 16.0f / 9.0f, scene);
        benchmark::DoNotOptimize(scene.opaque.data());
    }
    state.counters["drawn"] = static_cast<double>(scene.opaque.size());
}

// A restore point's picture: the camera drawn once more into its 256 x 144 target (the main
// thread's share, in the frame that starts the point), and the pixels read in the next frame,
// once the drawing is done.
void BM_RestorePictureDraw(benchmark::State& state) {
    World* world = AimedWorld(state);
    if (!world)
        return;
    for (auto _ : state) {
        RestorePicture::Draw(world->camera);
        state.PauseTiming();
        world->display->WaitForGpu();
        state.ResumeTiming();
    }
}

void BM_RestorePictureReadAFrameLater(benchmark::State& state) {
    World* world = AimedWorld(state);
    if (!world)
        return;
    for (auto _ : state) {
        // The reverse of the draw benchmark: drawing and waiting are off the clock, so the read is
        // timed without a stall for unfinished drawing.
        state.PauseTiming();
        RestorePicture::Draw(world->camera);
        world->display->WaitForGpu();
        state.ResumeTiming();
        benchmark::DoNotOptimize(RestorePicture::Read().bytes().data());
    }
}

} // namespace

// Argument: far clipping distance (0 = the whole field in view, no culling).
BENCHMARK(BM_FrameWithGpu)->Arg(0)->Arg(90)->Arg(60)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubmissionOnly)->Arg(0)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectAndSort)->Arg(0)->Arg(90)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestorePictureDraw)->Arg(90)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestorePictureReadAFrameLater)->Arg(90)->Unit(benchmark::kMillisecond);
