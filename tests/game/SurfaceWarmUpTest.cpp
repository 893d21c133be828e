/*
 * Checks that the surfaces, pictures and particles the world needs are made ready before they are
 * first drawn. One test looks into the plan for the world and compares it with the materials that
 * chunks and menu models use. The other passes a small plan of its own to PrepareAll while a
 * recording renderer is active, and compares the calls with an exact list. That renderer draws
 * nothing and only writes down each request, so the order can be checked.
 */
#include "game/SurfaceWarmUp.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Materials.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "world/BlockMenuModel.h"
#include "world/BlockObj.h"
#include "world/ChunkTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

// Writes down what it is asked to make ready; each picture takes two calls.
class RecordingRenderer final : public engine::Renderer {
public:
    std::vector<std::string> calls;

    void RenderFrame() override {}
    void RenderCamera(engine::Camera&) override {}
    void RequestScreenshot(const std::filesystem::path&) override {}
    engine::Image ReadBack(const engine::RenderTexture*) override { return {}; }
    int width() const override { return 1; }
    int height() const override { return 1; }
    void PrepareSurface(const engine::Material& material, int pointLights,
                        const engine::RenderTexture* target, bool packed) override {
        // Gives lines such as "Vertex colours 1 screen packed". Any render target counts as an
        // icon, and none means the screen.
        calls.push_back(material.name + " " + std::to_string(pointLights) +
                        (target ? " icon" : " screen") + (packed ? " packed" : ""));
    }
    void PrepareParticles(engine::BlendMode blend) override {
        calls.push_back("particles " + std::to_string(static_cast<int>(blend)));
    }
    bool PrepareTexture(const engine::Texture& texture) override {
        calls.push_back("picture " + std::to_string(texture.width()));
        // Counts the calls for each texture on its own: the first returns false, the second true.
        // A third would return false again, so the caller has to stop at the first true.
        return ++parts_[&texture] == 2;
    }

private:
    std::map<const engine::Texture*, int> parts_;
};

bool Holds(const SurfaceWarmUp::Plan& plan, const std::shared_ptr<engine::Material>& material,
           int pointLights, bool icon, bool packed = false) {
    // Materials are compared by pointer, so an equal copy does not count. The depth bits matter
    // only for icons, because a screen surface has no target to ask.
    return std::ranges::any_of(plan.surfaces, [&](const SurfaceWarmUp::Surface& surface) {
        return surface.material == material && surface.pointLights == pointLights &&
               surface.packed == packed && (surface.target != nullptr) == icon &&
               (!icon || surface.target->depthBits() == BlockObj::iconDepthBits);
    });
}

} // namespace

// The plan holds the very materials the chunks and the menu models draw with, so whatever they
// become is what is prepared.
TEST(SurfaceWarmUp, ThePlanHoldsTheWorldsOwnMaterialsTheLitOnesAlsoWithLights) {
    engine::Engine engine;
    const SurfaceWarmUp::Plan plan = SurfaceWarmUp::WorldPlan();
    for (const auto& material : ChunkTemplates::Materials()) {
        // Chunks draw packed meshes, with programs of their own.
        EXPECT_TRUE(Holds(plan, material, 0, false, true)) << material->name;
        // Works in both directions: a lit material must be there for each number of lights, and an
        // unlit one must be there for none.
        for (int lights = 1; lights <= SurfaceWarmUp::litByUpTo; ++lights)
            EXPECT_EQ(Holds(plan, material, lights, false, true), material->lit)
                << material->name << " " << lights;
    }
    for (const auto& material : BlockMenuModel::Materials())
        EXPECT_TRUE(Holds(plan, material, 0, true)) << material->name;
    const auto atlas = ChunkTemplates::Materials().front()->mainTexture;
    EXPECT_EQ(std::ranges::count(plan.textures, atlas), 1);
}

// Everything goes in one go before the menu, a picture still being painted included: it is
// waited for, not skipped.
TEST(SurfaceWarmUp, MakesEverythingReadyInOrderWaitingForPicturesStillBeingPainted) {
    engine::Engine engine;
    RecordingRenderer renderer;
    engine::Renderer::SetActive(&renderer);
    auto painted = std::make_shared<engine::Texture2D>(engine::Image(2, 2));
    // This texture comes with a function that paints it later. The widths 4 and 2 tell the two
    // pictures apart in the recorded calls.
    auto unpainted = std::make_shared<engine::Texture2D>(
        4, 4, 1, [] { return std::vector<engine::Image>{engine::Image(4, 4)}; });
    SurfaceWarmUp::Plan plan;
    plan.textures = {unpainted, painted};
    plan.surfaces = {{engine::Materials::Textured(painted), 0, nullptr},
                     {engine::Materials::VertexColoured(), 1, nullptr, true},
                     {engine::Materials::VertexColoured(), 0,
                      std::make_shared<engine::RenderTexture>(1, 1, 16)}};
    plan.particleBlends = {engine::BlendMode::Additive};
    // Pictures go first, each repeated until the renderer reports it ready, then particles, then
    // surfaces in the plan's order. That makes 2 + 2 + 1 + 3 = 8 calls. The picture not yet
    // painted stands first in the plan and keeps its place.
    SurfaceWarmUp::PrepareAll(plan);
    EXPECT_TRUE(unpainted->painted());
    const std::vector<std::string> expected = {"picture 4",
                                               "picture 4",
                                               "picture 2",
                                               "picture 2",
                                               "particles 3",
                                               "Textured 0 screen",
                                               "Vertex colours 1 screen packed",
                                               "Vertex colours 0 icon"};
    EXPECT_EQ(renderer.calls, expected);

    // With nothing drawing there is nothing to make ready, and nothing is painted for it.
    engine::Renderer::SetActive(nullptr);
    auto neverShown = std::make_shared<engine::Texture2D>(
        4, 4, 1, [] { return std::vector<engine::Image>{engine::Image(4, 4)}; });
    // The surfaces and blends from before stay in the plan, so the unchanged number of calls shows
    // that they are passed over too, not just the new picture.
    plan.textures = {neverShown};
    SurfaceWarmUp::PrepareAll(plan);
    EXPECT_FALSE(neverShown->painted());
    EXPECT_EQ(renderer.calls.size(), expected.size());
}
