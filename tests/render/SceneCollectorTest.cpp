/*
 * Checks how the objects of a running engine become the lists a frame draws from. The fixture sets
 * up an engine with one camera, tests add quads, lights, particles or text, and Collect fills a
 * fresh FrameScene from what that camera sees. The tests then look at which draws are there, how
 * they are ordered, which lights and facing ranges they carry, and what fog and screen effects
 * result. Objects must stay alive while a collected scene is read, since draws refer to their
 * meshes and materials.
 */
#include "engine/render/SceneCollector.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;

namespace {

// A quad in the plane z = 0, wound clockwise as seen from -z. Its front therefore faces a camera
// at the origin looking along +z when the quad is placed ahead of it.
std::shared_ptr<Mesh> UnitQuad() {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 v[] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    const std::int32_t t[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    return mesh;
}

class SceneCollectorTest : public ::testing::Test {
protected:
    // The engine_ member already exists when this body runs, so objects can be created here. The
    // camera keeps its starting place at the origin looking along +z, which makes a quad's z its
    // distance in most tests.
    SceneCollectorTest() {
        GameObject* eye = GameObject::Create("Camera");
        camera_ = &eye->AddComponent<Camera>();
        camera_->farClipPlane = 50.0f;
    }

    // Places the shared quad mesh in the scene and returns its renderer, through which callers
    // reach the object to change its layer, switch it off or destroy it.
    MeshRenderer& Quad(const char* name, glm::vec3 at, std::shared_ptr<Material> material) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition(at);
        object->AddComponent<MeshFilter>().SetMesh(quad_);
        return object->AddComponent<MeshRenderer>(std::move(material));
    }

    std::vector<std::string> BlendedNames(const FrameScene& scene) {
        std::vector<std::string> names;
        // A blended entry holds a kind and an index into that kind's own list, so the index may be
        // used on blendedMeshes only after the kind is known to be Mesh.
        for (const auto& item : scene.blended)
            names.push_back(item.kind == BlendedDraw::Kind::Mesh
                                ? scene.blendedMeshes[item.index].material->name
                                : "other");
        return names;
    }

    FrameScene Collect() {
        FrameScene scene;
        SceneCollector::Collect(*camera_, 16.0f / 9.0f, scene);
        return scene;
    }

    Engine engine_;
    // A plain pointer to the component made in the constructor; the fixture does not delete it.
    Camera* camera_ = nullptr;
    std::shared_ptr<Mesh> quad_ = UnitQuad();
};

// Renames the material itself, not a copy. The tests count on each Materials call giving a
// separate material; otherwise "near" and "far" would end up with one name.
std::shared_ptr<Material> Named(std::shared_ptr<Material> m, const char* name) {
    m->name = name;
    return m;
}

} // namespace

TEST_F(SceneCollectorTest, BlendedSurfacesDrawFarthestFirstAfterOpaqueAndCutOut) {
    // Created in the order 3, 20, 10 along z, so neither creation order nor its reverse gives the
    // expected far, middle, near.
    Quad("near glass", {0, 0, 3}, Named(Materials::WalkableTransparent(), "near"));
    Quad("far glass", {0, 0, 20}, Named(Materials::WalkableTransparent(), "far"));
    Quad("water", {1, 0, 10}, Named(Materials::Water(), "middle"));
    Quad("ground", {0, 0, 8}, Materials::SolidBlocks());
    Quad("plant", {0, 0, 9}, Materials::NoWalk());
    FrameScene scene = Collect();
    EXPECT_EQ(scene.opaque.size(), 1u);
    EXPECT_EQ(scene.cutout.size(), 1u);
    EXPECT_EQ(BlendedNames(scene), (std::vector<std::string>{"far", "middle", "near"}));
}

TEST_F(SceneCollectorTest, OrderFollowsTheCameraWhenItTurnsRound) {
    Quad("a", {0, 0, 5}, Named(Materials::WalkableTransparent(), "a"));
    Quad("b", {0, 0, -15}, Named(Materials::WalkableTransparent(), "b"));
    camera_->transform().SetPosition({0, 0, 10});
    camera_->transform().SetEulerAngles({0, 180, 0}); // looking along -z, at both
    // From z 10 the quads are 5 and 25 away, so b comes first. From z -30 they are 35 and 15 away
    // and the order turns over, which shows that it is worked out for each collection.
    EXPECT_EQ(BlendedNames(Collect()), (std::vector<std::string>{"b", "a"}));
    camera_->transform().SetPosition({0, 0, -30});
    camera_->transform().SetEulerAngles({0, 0, 0});
    EXPECT_EQ(BlendedNames(Collect()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SceneCollectorTest, ParticlesAndTextSortAmongBlendedMeshes) {
    Quad("glass", {0, 0, 10}, Named(Materials::WalkableTransparent(), "glass"));
    GameObject* sparks = GameObject::Create("sparks");
    sparks->transform().SetPosition({0, 0, 15});
    sparks->AddComponent<ParticleSystem>().Emit(3);
    GameObject* label = GameObject::Create("label");
    label->transform().SetPosition({0, 0, 5});
    label->AddComponent<TextMesh>("hello");
    FrameScene scene = Collect();
    // Three sparks make one blended entry holding three billboards: a particle system is sorted as
    // a whole, at 15, behind the glass at 10 and the text at 5.
    ASSERT_EQ(scene.blended.size(), 3u);
    EXPECT_EQ(scene.blended[0].kind, BlendedDraw::Kind::Particles);
    EXPECT_EQ(scene.blended[1].kind, BlendedDraw::Kind::Mesh);
    EXPECT_EQ(scene.blended[2].kind, BlendedDraw::Kind::Text);
    EXPECT_EQ(scene.particles[0].billboards.size(), 3u);
}

TEST_F(SceneCollectorTest, OpaqueDrawsAreGroupedByMaterial) {
    auto a = Materials::SolidBlocks(), b = Materials::VertexColoured();
    Quad("1", {0, 0, 5}, a);
    Quad("2", {0, 0, 6}, b);
    Quad("3", {0, 0, 7}, a);
    FrameScene scene = Collect();
    ASSERT_EQ(scene.opaque.size(), 3u);
    // By distance alone the materials would run a, b, a. Either group may come first, so the test
    // accepts the pair at the front or at the back, and the next check rules out one material
    // throughout.
    EXPECT_EQ(scene.opaque[0].material == scene.opaque[1].material ||
                  scene.opaque[1].material == scene.opaque[2].material,
              true);
    EXPECT_NE(scene.opaque[0].material, scene.opaque[2].material);
}

// Nearest first, so the depth test rejects what lies behind before it is shaded; the sky, which
// lies behind everything, after the world whatever its distance.
TEST_F(SceneCollectorTest, OpaqueDrawsOfAMaterialGoNearestFirstAndTheSkyLast) {
    auto blocks = Materials::SolidBlocks();
    auto sky = Named(Materials::VertexColoured(), "sky");
    sky->sky = true;
    Quad("sun", {0, 0, 4}, sky);
    Quad("far", {0, 0, 30}, blocks);
    Quad("near", {0, 0, 3}, blocks);
    Quad("middle", {0, 0, 12}, blocks);
    FrameScene scene = Collect();
    std::vector<float> distances;
    for (const MeshDraw& draw : scene.opaque)
        distances.push_back(draw.distance);
    // The sky is at 4, nearer than two of the blocks, and was created first, yet it comes after
    // all three.
    EXPECT_EQ(distances, (std::vector<float>{3.0f, 12.0f, 30.0f, 4.0f}));
    EXPECT_EQ(scene.opaque.back().material, sky.get());
}

// A light lights only what lies within its range; a draw out of every light's reach is drawn
// without the per-pixel lights.
TEST_F(SceneCollectorTest, EachDrawKnowsWhichPointLightsReachIt) {
    auto blocks = Materials::SolidBlocks();
    Quad("by the first", {0, 0, 5}, blocks);
    Quad("by both", {4, 0, 20}, blocks);
    Quad("by none", {-30, 0, 40}, blocks);
    for (glm::vec3 at : {glm::vec3(0, 0, 6), glm::vec3(6, 0, 21)}) {
        GameObject* torch = GameObject::Create("torch");
        torch->transform().SetPosition(at);
        // The light at z 6 gets a range of 18 and the one at z 21 a range of 5.
        torch->AddComponent<Light>(LightType::Point, 2.0f, at.z > 10.0f ? 5.0f : 18.0f);
    }
    FrameScene scene = Collect();
    ASSERT_EQ(scene.lighting.points.size(), 2u);
    // Keyed by distance, the map runs from the nearest quad to the farthest. Bit i of lights
    // stands for lighting.points[i]. The first quad is 1 from light 0 but about 17 from light 1,
    // whose range is 5. The second is about 14.6 from light 0 and 2.2 from light 1, so both bits
    // are set.
    std::map<float, std::uint8_t> lightsByDistance;
    for (const MeshDraw& draw : scene.opaque)
        lightsByDistance[draw.distance] = draw.lights;
    ASSERT_EQ(lightsByDistance.size(), 3u);
    // Light 0 is the nearer, at z 6 with range 18: it reaches z 20 (14 away), not the far quad.
    EXPECT_EQ(lightsByDistance.begin()->second, 0b01);
    EXPECT_EQ(std::next(lightsByDistance.begin())->second, 0b11);
    EXPECT_EQ(lightsByDistance.rbegin()->second, 0);
}

TEST_F(SceneCollectorTest, OnlyFacingRangesTurnedToTheEyeAreDrawn) {
    // Ranges facing -z and +z through the quad's plane (z = 0 in the mesh, 5 in the world),
    // and one facing any way.
    auto mesh = UnitQuad();
    // All three ranges cover the same six indices, so they differ only in the way they face. Bit i
    // of a draw's ranges stands for entry i here, and a zero direction means the range is kept
    // from either side.
    const FacingRange ranges[] = {
        {0, 6, {0, 0, -1}, 0.0f}, {0, 6, {0, 0, 1}, 0.0f}, {0, 6, {0, 0, 0}, 0.0f}};
    mesh->SetFacingRanges(ranges);
    GameObject* object = GameObject::Create("chunk");
    object->transform().SetPosition({0, 0, 5});
    object->AddComponent<MeshFilter>().SetMesh(mesh);
    auto& renderer = object->AddComponent<MeshRenderer>(Materials::SolidBlocks());
    // Gives -1 when nothing was collected, which keeps a mesh that was skipped apart from one
    // drawn with some set of ranges.
    auto rangesDrawn = [&]() -> int {
        FrameScene scene = Collect();
        return scene.opaque.empty() ? -1 : scene.opaque[0].ranges;
    };
    // The eye is on the -z side of the plane, so range 0 shows along with range 2. From z 10, on
    // the other side, range 1 takes the place of range 0.
    EXPECT_EQ(rangesDrawn(), 0b101);
    camera_->transform().SetPosition({0, 0, 10});
    camera_->transform().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(rangesDrawn(), 0b110);
    renderer.material().twoSided = true;
    // A two-sided material skips the facing test and sets all eight bits, not just the three in
    // use.
    EXPECT_EQ(rangesDrawn(), 0xFF) << "both sides show";

    // A mesh whose every face looks away is not drawn at all.
    renderer.material().twoSided = false;
    // Leaves just the range facing -z while the camera is still at z 10 behind it.
    mesh->SetFacingRanges(std::span<const FacingRange>(ranges, 1));
    EXPECT_EQ(rangesDrawn(), -1);
}

TEST_F(SceneCollectorTest, SkipsWhatCannotBeSeen) {
    Quad("behind", {0, 0, -5}, Materials::SolidBlocks());
    // The far plane is at 50 and the quad has no depth, so 51 is fully outside and 49 fully
    // inside.
    Quad("beyond far clip", {0, 0, 51}, Materials::SolidBlocks());
    Quad("just inside", {0, 0, 49}, Materials::SolidBlocks());
    Quad("other layer", {0, 0, 5}, Materials::SolidBlocks()).gameObject().SetLayer(3);
    Quad("switched off", {0, 0, 5}, Materials::SolidBlocks()).SetEnabled(false);
    GameObject* inactive = &Quad("inactive", {0, 0, 5}, Materials::SolidBlocks()).gameObject();
    inactive->SetActive(false);
    // Clears the bit of layer 3, which leaves "just inside" alone. With all bits set the quad on
    // that layer joins it, while the disabled renderer and the inactive object stay out under both
    // masks.
    camera_->cullingMask = ~(1 << 3);
    EXPECT_EQ(Collect().opaque.size(), 1u);
    camera_->cullingMask = ~0;
    EXPECT_EQ(Collect().opaque.size(), 2u);
}

TEST_F(SceneCollectorTest, DestroyedRenderersLeaveTheDrawList) {
    GameObject* object = &Quad("gone", {0, 0, 5}, Materials::SolidBlocks()).gameObject();
    EXPECT_EQ(Collect().opaque.size(), 1u);
    // Takes effect at once: the next collection must not find the renderer, though no frame has
    // run in between.
    DestroyImmediate(object);
    EXPECT_EQ(Collect().opaque.size(), 0u);
}

TEST_F(SceneCollectorTest, KeepsTheNearestEightPointLightsAndOneSun) {
    for (int i = 0; i < 12; ++i) {
        GameObject* torch = GameObject::Create("torch");
        // The torches are created from z 12 down to z 1, so simply keeping the first eight would
        // keep the wrong ones. The nearest eight are at z 1 to 8, listed nearest first.
        torch->transform().SetPosition({0, 0, 12.0f - static_cast<float>(i)});
        torch->AddComponent<Light>(LightType::Point, 2.0f, 9.0f);
    }
    GameObject* sun = GameObject::Create("sun");
    // Turning 90 degrees about x swings the forward axis from +z to straight down, hence the sun
    // direction of y = -1.
    sun->transform().SetEulerAngles({90, 0, 0});
    sun->AddComponent<Light>(LightType::Directional, 0.5f);
    LightingData lighting = SceneCollector::Lighting(camera_->View(1.0f));
    ASSERT_EQ(lighting.points.size(), 8u);
    EXPECT_FLOAT_EQ(lighting.points.front().position.z, 1.0f);
    EXPECT_FLOAT_EQ(lighting.points.back().position.z, 8.0f);
    // The light's intensity is already multiplied into its colour, so 2.0 shows up in the red
    // channel and the sun's 0.5 in green.
    EXPECT_FLOAT_EQ(lighting.points.front().color.r, 2.0f);
    EXPECT_FLOAT_EQ(lighting.points.front().range, 9.0f);
    EXPECT_NEAR(lighting.sunDirection.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(lighting.sunColor.g, 0.5f);
}

TEST_F(SceneCollectorTest, FogEndsInsideTheFarClippingDistance) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 20.0f;
    RenderSettings::fogEndDistance = 90.0f;
    // Nearer than the fog end of 90, so the fog has to be pulled in to finish at 30, with its
    // start still in front of its end. At 120 the settings pass through unchanged.
    camera_->farClipPlane = 30.0f;
    LightingData lighting = SceneCollector::Lighting(camera_->View(1.0f));
    EXPECT_FLOAT_EQ(lighting.fogEnd, 30.0f);
    EXPECT_LT(lighting.fogStart, lighting.fogEnd);
    camera_->farClipPlane = 120.0f;
    lighting = SceneCollector::Lighting(camera_->View(1.0f));
    EXPECT_FLOAT_EQ(lighting.fogEnd, 90.0f);
    EXPECT_FLOAT_EQ(lighting.fogStart, 20.0f);
    // These settings are static and outlive the fixture, so fog left on would carry over into
    // later tests in the same process.
    RenderSettings::fog = false;
}

TEST_F(SceneCollectorTest, ScreenEffectsFollowTheirComponents) {
    auto& tint = camera_->gameObject().AddComponent<ColorTintEffect>();
    auto& drops = camera_->gameObject().AddComponent<WaterDropsEffect>();
    // Present but disabled, which must count the same as not being there.
    camera_->gameObject().AddComponent<UnderwaterEffect>().SetEnabled(false);
    drops.distortion = 8.0f;
    auto effects = SceneCollector::Effects(*camera_, 0.0f);
    EXPECT_TRUE(effects.tint);
    EXPECT_FALSE(effects.underwater);
    EXPECT_TRUE(effects.waterDrops);
    // Visibility falls as distortion grows: 8 gives one half, and 60 leaves less than a tenth.
    EXPECT_FLOAT_EQ(effects.waterDropVisibility, 0.5f);
    tint.SetEnabled(false);
    drops.distortion = 60.0f;
    effects = SceneCollector::Effects(*camera_, 0.0f);
    EXPECT_FALSE(effects.tint);
    EXPECT_LT(effects.waterDropVisibility, 0.1f);
}

TEST_F(SceneCollectorTest, HeadlessRenderOnceCountsIntoTheSameTexture) {
    auto target = std::make_shared<RenderTexture>(256, 256, 16);
    GameObject* icon = GameObject::Create("icon camera");
    auto& iconCamera = icon->AddComponent<Camera>();
    // A disabled camera still draws when Render is called directly, and both calls must count on
    // the same texture, not on a new one each time.
    iconCamera.SetEnabled(false);
    iconCamera.SetTargetTexture(target);
    iconCamera.Render();
    iconCamera.Render();
    EXPECT_EQ(target->renderCount(), 2);
    EXPECT_TRUE(target->IsCreated());
    EXPECT_EQ(Camera::main(), camera_) << "a camera drawing into a texture is never main";
}

TEST(MaterialTest, OwnCopyKeepsTextureOffsetsApartFromTheSharedMaterial) {
    // This test does not use the fixture, so it needs an engine of its own before it creates
    // objects.
    Engine engine;
    auto shared = Materials::SolidBlocks();
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto& ra = a->AddComponent<MeshRenderer>(shared);
    auto& rb = b->AddComponent<MeshRenderer>(shared);
    // material() gives the renderer its own copy, and later calls return that same copy, so the
    // offset set here can be read back below. sharedMaterial() on the other renderer still leads
    // to the unchanged original.
    ra.material().SetTextureOffset("_MainTex", {0.3f, -2.0f / 60.0f});
    EXPECT_EQ(ra.material().mainTextureOffset(), glm::vec2(0.3f, -2.0f / 60.0f));
    EXPECT_EQ(rb.sharedMaterial()->mainTextureOffset(), glm::vec2(0.0f));
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), glm::vec2(0.0f));
    EXPECT_EQ(ra.material().GetTextureScale("_MainTex"), glm::vec2(1.0f));
    // Offsets are kept by texture name: a name that was never set reads as zero, even though
    // "_MainTex" now has an offset.
    EXPECT_EQ(ra.material().GetTextureOffset("_BumpMap"), glm::vec2(0.0f));
}

// A renderer keeps the filter it found; once that filter is removed it draws the one that
// takes its place, or nothing.
TEST_F(SceneCollectorTest, ARendererDrawsTheMeshOfTheFilterItsObjectHasNow) {
    MeshRenderer& renderer = Quad("quad", {0, 0, 5}, Materials::SolidBlocks());
    ASSERT_EQ(Collect().opaque.size(), 1u);
    EXPECT_EQ(Collect().opaque[0].mesh, quad_.get());

    GameObject& object = renderer.gameObject();
    // Unlike DestroyImmediate, this removal is carried out by the frame run on the next line. The
    // fixture still holds the old mesh, so a renderer clinging to its former filter would show up
    // as a draw that should not be there.
    Destroy(object.GetComponent<MeshFilter>());
    engine_.Frame(0.02f);
    EXPECT_TRUE(Collect().opaque.empty());
    auto other = UnitQuad();
    object.AddComponent<MeshFilter>().SetMesh(other);
    ASSERT_EQ(Collect().opaque.size(), 1u);
    // Both quads have the same shape, so the pointers are compared to tell the new mesh from the
    // old one.
    EXPECT_EQ(Collect().opaque[0].mesh, other.get());
}
