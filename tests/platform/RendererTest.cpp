/*
 * Draws small scenes into an offscreen 64 x 64 picture and compares pixels read back with colours
 * worked out by hand. The fixture supplies a camera looking along +z over a blue background; Add
 * puts surfaces before it, and Frame renders and reads back. Many surfaces are unlit and free of
 * fog, so that a pixel equals the material's colour, while the lighting tests compare brightness
 * instead. Several tests of render textures use a second, disabled camera 1000 units off that
 * draws through Render. Fog, ambient light and stereo are static settings shared by the tests, so
 * leftovers matter.
 */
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
#include "engine/render/ScreenOverlay.h"
#include "engine/render/TextMesh.h"
#include "engine/render/atlas/AtlasLayout.h"
#include "platform/Display.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A quad facing a camera that looks along +z (a block's south face: clockwise as the camera
// sees it), or its back when flipped.
std::shared_ptr<Mesh> Quad(float size, bool flipped = false) {
    auto mesh = std::make_shared<Mesh>();
    float h = size * 0.5f;
    // Bottom left, top left, top right, bottom right as the camera sees them. u is 1 at the left,
    // so a picture's first column ends up on the right.
    const glm::vec3 v[] = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    const glm::vec2 uv[] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const std::int32_t front[] = {0, 1, 2, 0, 2, 3};
    // Swapping two corners of each triangle reverses its winding, and with it the normal that
    // RecalculateNormals derives.
    const std::int32_t back[] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(v);
    mesh->SetUVs(uv);
    mesh->SetTriangles(flipped ? std::span<const std::int32_t>(back)
                               : std::span<const std::int32_t>(front));
    mesh->RecalculateNormals();
    return mesh;
}

// With light and fog off an opaque pixel is the colour as given, which lets the tests demand exact
// bytes.
std::shared_ptr<Material> Flat(glm::vec4 colour, BlendMode blend = BlendMode::Opaque) {
    auto m = std::make_shared<Material>("flat");
    m->color = colour;
    m->lit = false;
    m->fog = false;
    m->blend = blend;
    return m;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = platform::Display::Open({"test", 64, 64, true, false});
        ASSERT_NE(display_, nullptr) << "no offscreen GL context";
        GameObject* eye = GameObject::Create("camera");
        // At its default settings the camera sees about 6 units of height at distance 5 (the world
        // text test relies on this too), so a unit there is roughly 11 pixels, and at distance 3
        // roughly 18. The pixel positions in the tests follow from this scale.
        camera_ = &eye->AddComponent<Camera>();
        camera_->backgroundColor = {0, 0, 1, 1};
        RenderSettings::fog = false;
    }
    // The setting is static and would outlast the fixture.
    void TearDown() override { RenderSettings::fog = false; }

    // Returns the renderer so that a test can reach the object's transform, layer, active state or
    // material afterwards.
    MeshRenderer& Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                      glm::vec3 at) {
        GameObject* object = GameObject::Create("quad");
        object->transform().SetPosition(at);
        object->AddComponent<MeshFilter>().SetMesh(std::move(mesh));
        return object->AddComponent<MeshRenderer>(std::move(material));
    }

    // Renders without stepping engine_, so no game time passes between two pictures and a
    // difference comes from what the test changed.
    Image Frame() {
        display_->renderer().RenderFrame();
        return display_->renderer().ReadBack();
    }

    // Declared before display_ and therefore destroyed after it: the display goes first, while the
    // engine still exists.
    Engine engine_;
    std::unique_ptr<platform::Display> display_;
    Camera* camera_ = nullptr;
};

// In a 64 x 64 picture this is (32, 32), the pixel just right of and below the exact middle.
Rgba8 Centre(const Image& image) {
    return image.At(image.width() / 2, image.height() / 2);
}

} // namespace

TEST_F(RendererTest, DrawsClockwiseFacesAndCullsTheirBacks) {
    // At distance 5 the quad's half width of 1 is about 11 pixels, so it covers the centre and
    // leaves (1, 1) to the background.
    Add(Quad(2.0f), Flat({1, 0, 0, 1}), {0, 0, 5});
    Image image = Frame();
    ASSERT_EQ(image.width(), 64);
    EXPECT_EQ(Centre(image), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(image.At(1, 1), (Rgba8{0, 0, 255, 255})) << "background colour";

    // From z = 10, turned about y, the camera is again 5 units from the quad; what differs is the
    // side it sees.
    camera_->transform().SetPosition({0, 0, 10});
    camera_->transform().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(Centre(Frame()), (Rgba8{0, 0, 255, 255})) << "seen from behind it is culled";
}

TEST_F(RendererTest, CounterClockwiseFacesAreBackFaces) {
    // Same place and size as the visible quad in the test above with the winding alone reversed,
    // so the blue centre is due to culling and not to position.
    Add(Quad(2.0f, true), Flat({1, 0, 0, 1}), {0, 0, 5});
    EXPECT_EQ(Centre(Frame()), (Rgba8{0, 0, 255, 255}));
}

TEST_F(RendererTest, ScreenRightIsWorldEastWhenLookingNorth) {
    // The quad spans x 0.7 to 1.7, about pixels 40 to 51. Pixel 16 is 48 mirrored about the middle
    // and would be red if x ran the other way.
    Add(Quad(1.0f), Flat({1, 0, 0, 1}), {1.2f, 0, 5});
    Image image = Frame();
    EXPECT_EQ(image.At(48, 32), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(image.At(16, 32), (Rgba8{0, 0, 255, 255}));
}

TEST_F(RendererTest, BlendedSurfacesAreDrawnFarthestFirst) {
    Add(Quad(2.0f), Flat({1, 0, 0, 0.5f}, BlendMode::Transparent), {0, 0, 8});
    Add(Quad(2.0f), Flat({0, 1, 0, 0.5f}, BlendMode::Transparent), {0, 0, 4});
    // Blended in the other order the result would swap to red 128 and green 64. The tolerance of 3
    // leaves room for rounding in two blends.
    Rgba8 c = Centre(Frame());
    // Near green over (far red over blue): green 0.5, red 0.25, blue 0.25; alpha forced opaque.
    EXPECT_NEAR(c.g, 128, 3);
    EXPECT_NEAR(c.r, 64, 3);
    EXPECT_NEAR(c.b, 64, 3);
    EXPECT_EQ(c.a, 255);
}

TEST_F(RendererTest, CutOutsDropClearTexelsAndKeepTheRest) {
    Image picture(2, 1);
    // Both texels are yellow and differ in alpha alone, so the hole on the screen has to come from
    // alpha.
    picture.Set(0, 0, {255, 255, 0, 255});
    picture.Set(1, 0, {255, 255, 0, 0});
    auto material = Materials::Textured(std::make_shared<Texture2D>(picture), BlendMode::Cutout);
    material->lit = false;
    Add(Quad(2.0f), material, {0, 0, 3});
    Image image = Frame();
    // Block faces put u = 1 at their bottom-left corner: the screen's left half is u > 0.5.
    EXPECT_EQ(image.At(40, 32), (Rgba8{255, 255, 0, 255}));
    EXPECT_EQ(image.At(24, 32), (Rgba8{0, 0, 255, 255}));
}

TEST_F(RendererTest, MainTextureOffsetMovesThePicture) {
    Image picture(2, 1);
    picture.Set(0, 0, {255, 0, 0, 255});
    picture.Set(1, 0, {0, 255, 0, 255});
    auto material = Materials::Textured(std::make_shared<Texture2D>(picture));
    material->lit = false;
    // Half the scale makes u run from 0 to 0.5, the red texel alone, on a quad that fills the
    // view. The later offset of 0.5 shifts that range to 0.5 to 1, the green texel.
    material->SetTextureScale("_MainTex", {0.5f, 1.0f});
    auto& renderer = Add(Quad(8.0f), material, {0, 0, 3});
    EXPECT_EQ(Centre(Frame()), (Rgba8{255, 0, 0, 255}));
    renderer.material().SetTextureOffset("_MainTex", {0.5f, 0.0f});
    EXPECT_EQ(Centre(Frame()), (Rgba8{0, 255, 0, 255}));
}

TEST_F(RendererTest, AFaceOverSeveralCellsRepeatsItsAtlasCellOncePerCell) {
    // Atlas cell (3, 5) counted from the bottom left, two pixels wide: red then green.
    const int cellPixels = 2, side = atlas::kCellsPerSide * cellPixels;
    Image picture(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.Set(x, y, {0, 0, 0, 255});
    // Cell row 5 from the bottom has five rows of cells below it, so its top lies six cells up: at
    // 2 pixels a cell it takes image rows side - 12 and side - 11.
    const int top = side - 6 * cellPixels; // image rows run from the top
    for (int y = top; y < top + cellPixels; ++y) {
        picture.Set(3 * cellPixels, y, {255, 0, 0, 255});
        picture.Set(3 * cellPixels + 1, y, {0, 255, 0, 255});
    }
    auto material = Materials::Textured(std::make_shared<Texture2D>(picture));
    material->lit = false;
    material->cellUvs = true;
    // A packed face four cells wide, one high; u runs from the right (as on block faces).
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 v[] = {{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}};
    // x and y name the atlas cell and are the same at the four corners; z and w give the place on
    // the face counted in cells, from 4 at the left edge down to 0 at the right.
    const glm::u8vec4 uv[] = {{3, 5, 4, 0}, {3, 5, 4, 1}, {3, 5, 0, 1}, {3, 5, 0, 0}};
    const std::int32_t t[] = {0, 1, 2, 0, 2, 3};
    // The last argument is the size of one atlas cell in texture coordinates.
    mesh->SetPacked(v, t, uv, {}, 1.0f / static_cast<float>(atlas::kCellsPerSide));
    ASSERT_TRUE(mesh->packed());
    Add(mesh, material, {0, 0, 4});
    Image image = Frame();
    // Along the middle row: four red runs, each followed (leftwards) by a green one.
    std::string runs;
    // Neighbouring pixels of one code collapse into a letter, so the exact width of a cell in
    // pixels does not matter. A black or mixed pixel inside the face would add a dot and fail the
    // comparison.
    for (int x = 63; x >= 0; --x) {
        const Rgba8 c = image.At(x, 32);
        const char code = c == Rgba8{255, 0, 0, 255} ? 'r' : c == Rgba8{0, 255, 0, 255} ? 'g' : '.';
        if (runs.empty() || runs.back() != code)
            runs += code;
    }
    EXPECT_EQ(runs, ".rgrgrgrg.");
}

TEST_F(RendererTest, AFaceOverManyCellsNeverShowsTheNextAtlasCell) {
    // Atlas cell (58, 58) red, every other cell green. Inside a face over 64 x 64 cells the
    // place crosses a whole number at every cell edge; a place a hair below one must still
    // sample this cell, not the first texel of the next.
    const int cellPixels = 2, side = atlas::kCellsPerSide * cellPixels;
    Image picture(side, side);
    // Cell row 58 from the bottom, found as in the test above: its top is 59 cells up from the
    // lower edge.
    const int top = side - 59 * cellPixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool inCell =
                x >= 58 * cellPixels && x < 59 * cellPixels && y >= top && y < top + cellPixels;
            picture.Set(x, y, inCell ? Rgba8{255, 0, 0, 255} : Rgba8{0, 255, 0, 255});
        }
    auto material = Materials::Textured(std::make_shared<Texture2D>(picture));
    material->lit = false;
    material->cellUvs = true;
    auto mesh = std::make_shared<Mesh>();
    // Tilted away from the eye, so the place changes unevenly from pixel to pixel.
    const glm::vec3 v[] = {{-6, -6, 0}, {-6, 6, 9}, {6, 6, 9}, {6, -6, 0}};
    const glm::u8vec4 uv[] = {{58, 58, 64, 0}, {58, 58, 64, 64}, {58, 58, 0, 64}, {58, 58, 0, 0}};
    const std::int32_t t[] = {0, 1, 2, 0, 2, 3};
    mesh->SetPacked(v, t, uv, {}, 1.0f / static_cast<float>(atlas::kCellsPerSide));
    ASSERT_TRUE(mesh->packed());
    Add(mesh, material, {0, 0, 1000 + 3});
    GameObject* eye = GameObject::Create("big camera");
    eye->transform().SetPosition({0, 0, 1000});
    auto& big = eye->AddComponent<Camera>();
    // Disabled, the camera stays out of ordinary frames and draws when Render is called below.
    big.SetEnabled(false);
    auto target = std::make_shared<RenderTexture>(1024, 1024, 16);
    target->Create();
    big.SetTargetTexture(target);
    int red = 0, green = 0;
    // Small shifts of the eye move the cell edges against the pixel grid, so that a rounding error
    // missed at one position can show at another. Four pictures of 1024 x 1024 are 4194304 pixels;
    // more than half must be red, or finding no green would prove little.
    for (float x : {0.0f, 0.013f, 0.029f, 0.047f}) {
        eye->transform().SetPosition({x, x * 0.7f, 1000});
        big.Render();
        const Image image = display_->renderer().ReadBack(target.get());
        for (int y = 0; y < image.height(); ++y)
            for (int px = 0; px < image.width(); ++px) {
                const Rgba8 c = image.At(px, y);
                red += c == Rgba8{255, 0, 0, 255} ? 1 : 0;
                green += c == Rgba8{0, 255, 0, 255} ? 1 : 0;
            }
    }
    EXPECT_GT(red, 4 * 1024 * 1024 / 2) << "the face fills most of the picture";
    EXPECT_EQ(green, 0);
}

TEST_F(RendererTest, FacingRangesTurnedAwayAreLeftOutAndTheRestDrawnTogether) {
    // Three quads side by side; the middle one's range says it faces away, so it is skipped
    // while the outer two, ranges apart in the index list, are drawn.
    auto mesh = std::make_shared<Mesh>();
    std::vector<glm::vec3> v;
    std::vector<std::int32_t> t;
    for (float x : {-1.5f, 0.0f, 1.5f}) {
        // Index of this quad's first corner: 0, 4, then 8. With six indices a quad, the ranges
        // below start at 0, 6 and 12.
        const auto n = static_cast<std::int32_t>(v.size());
        for (glm::vec3 c : {glm::vec3(-0.5f, -0.5f, 0), glm::vec3(-0.5f, 0.5f, 0),
                            glm::vec3(0.5f, 0.5f, 0), glm::vec3(0.5f, -0.5f, 0)})
            v.push_back(c + glm::vec3(x, 0, 0));
        t.insert(t.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
    }
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    // The middle quad is wound like its neighbours and would be visible by winding; its stated
    // direction, +z, is what points away from the camera at the origin. The gap in the picture
    // thus shows that the range decides.
    const FacingRange ranges[] = {
        {0, 6, {0, 0, -1}, 0.0f}, {6, 6, {0, 0, 1}, 0.0f}, {12, 6, {0, 0, -1}, 0.0f}};
    mesh->SetFacingRanges(ranges);
    Add(mesh, Flat({1, 0, 0, 1}), {0, 0, 4});
    Image image = Frame();
    const Rgba8 red{255, 0, 0, 255}, background{0, 0, 255, 255};
    EXPECT_EQ(image.At(10, 32), red);
    EXPECT_EQ(image.At(32, 32), background);
    EXPECT_EQ(image.At(54, 32), red);
}

TEST_F(RendererTest, FogTurnsFarSurfacesIntoTheFogColour) {
    auto material = Flat({1, 0, 0, 1});
    material->fog = true;
    Add(Quad(40.0f), material, {0, 0, 30});
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0, 1, 0, 1};
    // The quad at 30 lies past the fog's end at 20, so nothing of its own red is left. With fog
    // from 100 to 200 it lies before the start and keeps its colour whole.
    RenderSettings::fogStartDistance = 5.0f;
    RenderSettings::fogEndDistance = 20.0f;
    EXPECT_EQ(Centre(Frame()), (Rgba8{0, 255, 0, 255}));
    RenderSettings::fogEndDistance = 200.0f;
    RenderSettings::fogStartDistance = 100.0f;
    EXPECT_EQ(Centre(Frame()), (Rgba8{255, 0, 0, 255}));
}

TEST_F(RendererTest, FarClippingDistanceHidesWhatLiesBeyond) {
    Add(Quad(2.0f), Flat({1, 0, 0, 1}), {0, 0, 40});
    // The quad at 40 stays put while the limit moves from 30 to 50, from one side of it to the
    // other.
    camera_->farClipPlane = 30.0f;
    EXPECT_EQ(Centre(Frame()), (Rgba8{0, 0, 255, 255}));
    camera_->farClipPlane = 50.0f;
    EXPECT_EQ(Centre(Frame()), (Rgba8{255, 0, 0, 255}));
}

TEST_F(RendererTest, RenderingOnceIntoATextureReusesIt) {
    auto& quad = Add(Quad(2.0f), Flat({1, 0, 0, 1}), {0, 0, 1000 + 5});
    GameObject* iconEye = GameObject::Create("icon camera");
    iconEye->transform().SetPosition({0, 0, 1000});
    auto& icon = iconEye->AddComponent<Camera>();
    // Disabled so that the picture is drawn on request and not again with the frame; the render
    // count at the end relies on this.
    icon.SetEnabled(false);
    icon.backgroundColor = {0, 0, 0, 1};
    auto target = std::make_shared<RenderTexture>(256, 256, 16);
    target->Create();
    icon.SetTargetTexture(target);
    icon.Render();
    // Kept as a plain address, to be compared after the second Render.
    const GpuResource* first = target->gpu.get();
    Image image = display_->renderer().ReadBack(target.get());
    ASSERT_EQ(image.width(), 256);
    EXPECT_EQ(Centre(image), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(image.At(2, 2), (Rgba8{0, 0, 0, 255}));

    quad.material().color = {0, 1, 0, 1};
    icon.Render();
    EXPECT_EQ(target->gpu.get(), first) << "the same GL target is drawn into again";
    EXPECT_EQ(Centre(display_->renderer().ReadBack(target.get())), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(target->renderCount(), 2);
    // A disabled icon camera takes no part in the frame.
    RenderSettings::fog = false;
    Frame();
    // Still the two explicit Render calls; the frame has added none.
    EXPECT_EQ(target->renderCount(), 2);
}

// Icons take turns with one depth buffer: each still hides what lies behind its near faces
// (whichever of two quads is nearer), draws what a target with a depth buffer of its own draws,
// and keeps its own picture when the next one is drawn.
TEST_F(RendererTest, TargetsSharingADepthBufferDrawAsWithTheirOwn) {
    auto& red = Add(Quad(1.0f), Flat({1, 0, 0, 1}), {0, 0, 1004});
    auto& green = Add(Quad(2.0f), Flat({0, 1, 0, 1}), {0, 0, 1006});
    GameObject* iconEye = GameObject::Create("icon camera");
    iconEye->transform().SetPosition({0, 0, 1000});
    auto& icon = iconEye->AddComponent<Camera>();
    icon.SetEnabled(false);
    // Makes a new target on each call. With shared set, the depth buffer is what passes from one
    // picture to the next.
    auto draw = [&](bool shared) {
        auto target = std::make_shared<RenderTexture>(32, 32, 16);
        target->sharedDepth = shared;
        icon.SetTargetTexture(target);
        icon.Render();
        return target;
    };
    std::vector<std::pair<std::shared_ptr<RenderTexture>, Image>> drawn;
    for (bool redNearer : {true, false}) {
        SCOPED_TRACE(redNearer ? "red nearer" : "green nearer");
        // The nearer quad ends up 1 unit wide at distance 4 and the farther 6 wide at distance 6:
        // red has size 1 and scale 1 or 6, green size 2 and scale 0.5 or 3. In 32 pixels the near
        // one covers about 12 to 19, which includes the centre but not (9, 9), where the far one
        // shows.
        red.transform().SetPosition({0, 0, redNearer ? 1004.0f : 1006.0f});
        red.transform().SetLocalScale(glm::vec3(redNearer ? 1.0f : 6.0f));
        green.transform().SetPosition({0, 0, redNearer ? 1006.0f : 1004.0f});
        green.transform().SetLocalScale(glm::vec3(redNearer ? 3.0f : 0.5f));
        const Image own = display_->renderer().ReadBack(draw(false).get());
        EXPECT_EQ(Centre(own), redNearer ? (Rgba8{255, 0, 0, 255}) : (Rgba8{0, 255, 0, 255}));
        EXPECT_EQ(own.At(9, 9), redNearer ? (Rgba8{0, 255, 0, 255}) : (Rgba8{255, 0, 0, 255}));
        // Two in a row, so the second target meets the depths of the first. If those were not
        // cleared, they could hide faces at the same depth or behind.
        for (int i = 0; i < 2; ++i) {
            auto target = draw(true);
            EXPECT_TRUE(std::ranges::equal(display_->renderer().ReadBack(target.get()).bytes(),
                                           own.bytes()));
            // Holding the targets keeps them for the last loop, which reads them again after later
            // pictures were drawn with the shared depth buffer.
            drawn.emplace_back(target, own);
        }
    }
    for (const auto& [target, picture] : drawn)
        EXPECT_TRUE(std::ranges::equal(display_->renderer().ReadBack(target.get()).bytes(),
                                       picture.bytes()));
}

TEST_F(RendererTest, ARenderTextureCanBeShownOnASurface) {
    auto target = std::make_shared<RenderTexture>(16, 16, 16);
    GameObject* filmEye = GameObject::Create("film camera");
    // 500 units below the quad the film camera has no surface before it, so its picture is plain
    // yellow background. Unlike the icon cameras it stays enabled and is drawn by Frame.
    filmEye->transform().SetPosition({0, -500, 0});
    auto& film = filmEye->AddComponent<Camera>();
    film.backgroundColor = {1, 1, 0, 1};
    film.SetTargetTexture(target);
    auto screen = Materials::Textured(target);
    screen->lit = false;
    Add(Quad(4.0f), screen, {0, 0, 3});
    // Enabled cameras with targets draw first each frame, so the screen shows this frame's film.
    EXPECT_EQ(Centre(Frame()), (Rgba8{255, 255, 0, 255}));
}

TEST_F(RendererTest, TintEffectColoursTheWholePicture) {
    // White has full red, green and blue, so green below 40 must come from the tint, and red above
    // 200 shows that the picture has not merely been darkened.
    Add(Quad(2.0f), Flat({1, 1, 1, 1}), {0, 0, 5});
    auto& tint = camera_->gameObject().AddComponent<ColorTintEffect>();
    tint.color = {1, 0, 0, 1};
    tint.strength = 1.0f;
    Rgba8 c = Centre(Frame());
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 40);
    tint.SetEnabled(false);
    EXPECT_EQ(Centre(Frame()), (Rgba8{255, 255, 255, 255}));
}

TEST_F(RendererTest, StereoDrawsTheSceneOncePerHalf) {
    // Small enough to fit in either 32-pixel half, a few pixels around columns 16 and 48. A single
    // view over the full width would put the red at column 32 instead.
    Add(Quad(0.6f), Flat({1, 0, 0, 1}), {0, 0, 5});
    XRSettings::enabled = true;
    Image image = Frame();
    // Static, and switched off before the checks so that later tests draw one view whatever the
    // outcome here.
    XRSettings::enabled = false;
    EXPECT_EQ(image.At(16, 32), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(image.At(48, 32), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(image.At(32, 32), (Rgba8{0, 0, 255, 255}));
}

TEST_F(RendererTest, ScreenshotIsWrittenAsAPngFile) {
    // The process id keeps test runs going on at the same time out of one another's folder. The
    // folder is not made here, so writing the screenshot has to create it.
    auto path = std::filesystem::temp_directory_path() /
                ("hh_render_test_" + std::to_string(::getpid())) / "shot.png";
    std::filesystem::remove(path);
    Add(Quad(2.0f), Flat({1, 0, 0, 0.5f}, BlendMode::Transparent), {0, 0, 5});
    // The request is met by the next frame, so Frame must run before the file is looked for.
    display_->renderer().RequestScreenshot(path);
    Frame();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 60u);
    std::filesystem::remove_all(path.parent_path());
}

TEST_F(RendererTest, OverlayDrawsImagesAndLabelsInPixelsFromTheTopLeft) {
    // The rectangle covers columns 0 to 31 and rows 0 to 15: (40, 4) lies to its right and (4, 20)
    // below it. Were y counted from the bottom, (4, 4) would be blue.
    ScreenOverlay::Image({{0, 0, 32, 16}, nullptr, {0, 0, 1, 1}, {1, 0, 0, 1}});
    ScreenOverlay::Label({{0, 40, 64, 24}, "WWWW", 24, {1, 1, 1, 1}, TextAnchor::UpperLeft});
    Image image = Frame();
    EXPECT_EQ(image.At(4, 4), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(image.At(40, 4), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(image.At(4, 20), (Rgba8{0, 0, 255, 255}));
    // Glyph shapes depend on the font, so bright pixels are counted rather than compared. The blue
    // background has no red and adds nothing to the count.
    int lit = 0;
    for (int y = 40; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            lit += image.At(x, y).r > 128;
    EXPECT_GT(lit, 20) << "the label's glyphs";
    EXPECT_TRUE(ScreenOverlay::Pending().empty()) << "items last one frame";
    EXPECT_EQ(Frame().At(4, 4), (Rgba8{0, 0, 255, 255}));
}

TEST_F(RendererTest, WorldTextIsDrawnFacingACameraThatLooksAtIt) {
    GameObject* title = GameObject::Create("title");
    title->transform().SetPosition({0, 0, 5});
    auto& text = title->AddComponent<TextMesh>("HH");
    text.color = {1, 1, 0, 1};
    text.fontSize = 20;
    text.characterSize = 1.0f; // a line 2 units high, a third of the view
    int yellow = 0;
    Image image = Frame();
    // High red together with low blue picks out the yellow text; the blue background fails both
    // conditions.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            yellow += image.At(x, y).r > 128 && image.At(x, y).b < 128;
    EXPECT_GT(yellow, 10);
    text.SetAlpha(-0.5f); // a fade that ran past zero shows nothing
    image = Frame();
    EXPECT_EQ(Centre(image), (Rgba8{0, 0, 255, 255}));
}

TEST_F(RendererTest, ForegroundLayersAreDrawnOverWallsAndWaterNearerTheEye) {
    auto& hand = Add(Quad(2.0f), Flat({1, 0, 0, 1}), {0, 0, 6});
    hand.gameObject().SetLayer(7);
    Add(Quad(2.0f), Flat({0, 1, 0, 1}), {0, 0, 3});
    // This black, half-clear quad stands in for water. Drawn over the hand it would halve the red
    // to about 128, so the full 255 at the end shows that the hand comes after blended surfaces
    // too.
    Add(Quad(2.0f), Flat({0, 0, 0, 0.5f}, BlendMode::Transparent), {0, 0, 1});
    EXPECT_EQ(Centre(Frame()).r, 0) << "without the mask the wall hides it";
    // One bit per layer: 1 << 7 selects the hand's layer 7.
    camera_->foregroundMask = 1 << 7;
    EXPECT_EQ(Centre(Frame()), (Rgba8{255, 0, 0, 255}));
}

TEST_F(RendererTest, TheSkyShowsBeyondTheFarClippingDistanceThatBoundsTheWorld) {
    camera_->farClipPlane = 30.0f;
    auto sky = Flat({1, 1, 0, 1});
    sky->sky = true;
    // At distance 100 the sky is well past the limit of 30 and still has to show, while the red
    // quad at 60, also past it, must not. The green one at 10 lies within the limit and has to
    // cover the sky.
    Add(Quad(200.0f), sky, {0, 0, 100});
    const Rgba8 yellow{255, 255, 0, 255};
    EXPECT_EQ(Centre(Frame()), yellow);
    Add(Quad(60.0f), Flat({1, 0, 0, 1}), {0, 0, 60});
    EXPECT_EQ(Centre(Frame()), yellow) << "the world beyond the far clipping distance";
    Add(Quad(4.0f), Flat({0, 1, 0, 1}), {0, 0, 10});
    EXPECT_EQ(Centre(Frame()), (Rgba8{0, 255, 0, 255})) << "the world in front of the sky";
}

// A torch right by a wall: white and half-grey texels keep their difference, and the warm light
// stays warm instead of turning the wall white.
TEST_F(RendererTest, StrongLightBrightensWithoutBleachingAndKeepsItsWarmth) {
    Image picture(2, 1);
    picture.Set(0, 0, {255, 255, 255, 255});
    picture.Set(1, 0, {128, 128, 128, 255});
    auto material = Materials::Textured(std::make_shared<Texture2D>(picture));
    material->fog = false;
    Add(Quad(8.0f), material, {0, 0, 3});
    GameObject* torch = GameObject::Create("torch");
    torch->transform().SetPosition({0, 0, 2});
    torch->AddComponent<Light>(LightType::Point, 6.0f, 10.0f).color = {1.0f, 0.6f, 0.3f};
    Image image = Frame();
    // u is 1 at the left, so the grey second texel is at column 24 and the white one at 40. Were
    // the channels simply cut off at their maximum, strong light could push them to 255 in both
    // texels, losing warmth and pattern. The checks therefore compare ratios: 128 / 255 is about
    // 0.5.
    const Rgba8 white = image.At(40, 32), grey = image.At(24, 32);
    EXPECT_GE(white.r, 235);
    EXPECT_LT(white.b, white.r * 0.6f) << "warm light stays warm";
    EXPECT_NEAR(static_cast<float>(grey.r) / static_cast<float>(white.r), 0.5f, 0.05f)
        << "the pattern survives";
}

// Each surface is lit by the lights that reach it, whichever of the frame's lights they are:
// a red light by the left quad, a green one by the right, and a far quad lit by neither.
TEST_F(RendererTest, PointLightsLightWhatTheyReachAndNothingElse) {
    auto white =
        Materials::Textured(std::make_shared<Texture2D>(Image(1, 1, {128, 128, 128, 255})));
    white->fog = false;
    // Dim ambient light leaves the difference between red and green to the torches; where ambient
    // light alone arrives, the two stay equal.
    RenderSettings::ambientIntensity = 0.2f;
    Add(Quad(2.0f), white, {-1.5f, 0, 4});
    Add(Quad(2.0f), white, {1.5f, 0, 4});
    Add(Quad(40.0f), white, {0, 0, 40});
    auto torch = [](glm::vec3 at, glm::vec3 colour) {
        GameObject* object = GameObject::Create("torch");
        object->transform().SetPosition(at);
        object->AddComponent<Light>(LightType::Point, 3.0f, 2.5f).color = colour;
    };
    // Each torch stands one unit before its quad, and the far wall is 37 units behind both.
    torch({-1.5f, 0, 3}, {1, 0, 0});
    torch({1.5f, 0, 3}, {0, 1, 0});
    Image image = Frame();
    // (32, 8) looks over the near quads, whose upper edge is about 14 pixels above the middle, at
    // the far wall.
    const Rgba8 left = image.At(14, 32), right = image.At(50, 32), far = image.At(32, 8);
    EXPECT_GT(left.r, left.g + 60) << "red on the left";
    EXPECT_GT(right.g, right.r + 60) << "green on the right";
    EXPECT_NEAR(far.r, far.g, 2) << "neither reaches the far wall";
    EXPECT_LT(far.r, 60);
    // Static, so it is put back for the tests that follow.
    RenderSettings::ambientIntensity = 1.0f;
}

// The day cycle's stated intensities reach every kind of surface the world is drawn with.
TEST_F(RendererTest, NightDarkensBlocksPlantsWaterModelsAndSmokeAlike) {
    // Black sky, so the water's mirrored sky adds nothing and only the light is measured.
    camera_->backgroundColor = {0, 0, 0, 1};
    RenderSettings::fogColor = {0, 0, 0, 1};
    GameObject* sunObject = GameObject::Create("sun");
    auto& sun = sunObject->AddComponent<Light>(LightType::Directional, 1.0f); // shines along +z
    // One particle without speed, 4 units wide and living 100 s, with no further emission, stands
    // still like a quad, so its brightness can be measured in the same way.
    auto smoke = [] {
        ParticleSettings settings;
        settings.startSpeed = {0.0f, 0.0f};
        settings.startSize = {4.0f, 4.0f};
        settings.startLifetime = {100.0f, 100.0f};
        settings.rateOverTime = 0.0f;
        settings.blend = BlendMode::Transparent;
        settings.shape = EmitterShape::Point;
        return settings;
    };
    const std::pair<const char*, std::shared_ptr<Material>> surfaces[] = {
        {"blocks", Materials::SolidBlocks()},
        {"plants", Materials::NoWalk()},
        {"water", Materials::Water()},
        {"models", Materials::VertexColoured()},
        {"smoke", nullptr},
    };
    for (const auto& [name, material] : surfaces) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({0, 0, 3});
        // The null material marks the smoke, which is drawn by a particle system and needs no
        // mesh.
        if (material) {
            object->AddComponent<MeshFilter>().SetMesh(Quad(8.0f));
            object->AddComponent<MeshRenderer>(material);
        } else {
            object->AddComponent<ParticleSystem>(smoke()).Emit(1);
        }
        auto brightness = [&](float ambient, float sunlight) {
            RenderSettings::ambientIntensity = ambient;
            sun.intensity = sunlight;
            Rgba8 c = Centre(Frame());
            return static_cast<float>(c.r + c.g + c.b);
        };
        // Ambient light falls to 0.35 / 0.85 = 0.41 of its day value and sunlight to 0.35. A
        // surface that sums the two, in whatever shares, ends between these, inside the allowed
        // 0.25 to 0.5; one that ignored the light would stay at 1.
        const float day = brightness(0.85f, 1.0f), night = brightness(0.35f, 0.35f);
        EXPECT_GT(day, 60.0f) << name;
        EXPECT_LT(night, day * 0.5f) << name;
        EXPECT_GT(night, day * 0.25f) << name << ": dark, not black";
        // The next surface takes the same place, so this one has to be gone before the next
        // picture.
        DestroyImmediate(object);
    }
    RenderSettings::ambientIntensity = 1.0f;
    RenderSettings::fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
}

// Looking across a level water surface it mirrors the sky (the fog colour, red here); looking
// down into it, it does not.
TEST_F(RendererTest, WaterMirrorsTheSkySeenAcrossItButNotFromAbove) {
    camera_->backgroundColor = {0, 0, 0, 1};
    RenderSettings::fogColor = {1, 0, 0, 1};
    auto& water = Add(Quad(400.0f), Materials::Water(), {0, 0, 0});
    // Lays the quad flat with its face up, towards both eyes used below.
    water.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto redness = [&](glm::vec3 eye, glm::vec3 target) {
        camera_->transform().SetPosition(eye);
        // z serves as the up direction because the second view looks straight down, where y would
        // be parallel to the line of sight.
        camera_->transform().LookAt(target, {0, 0, 1});
        const Rgba8 c = Centre(Frame());
        // Subtracting blue cancels plain grey brightness and leaves the share of the red sky.
        return static_cast<int>(c.r) - static_cast<int>(c.b);
    };
    // From 0.4 high and 30 away the line of sight meets the water at less than one degree; from 20
    // straight above, at a right angle.
    const int across = redness({0, 0.4f, -30}, {0, 0, 0});
    const int above = redness({0, 20, 0}, {0, 0, 0});
    EXPECT_GT(across, above + 60) << across << " against " << above;
    RenderSettings::fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
}

// Once on the GPU a painted picture's pixels are let go, and it goes on drawing without them.
TEST_F(RendererTest, APaintedPictureDrawsOnAfterGivingBackItsPixels) {
    int painted = 0;
    // The painter counts its calls. Painting again for the second frame would raise the count to
    // 2, so that frame has to draw from what the first one left on the GPU.
    auto texture = std::make_shared<Texture2D>(4, 4, 1, [&] {
        ++painted;
        return std::vector<Image>{Image(4, 4, Rgba8{0, 255, 0, 255})};
    });
    auto material = Materials::Textured(texture);
    material->lit = false;
    Add(Quad(2.0f), material, {0, 0, 3});
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_EQ(Centre(Frame()), (Rgba8{0, 255, 0, 255}));
    EXPECT_FALSE(texture->painted());
    EXPECT_EQ(painted, 1);
}

// A blended surface whose colour is fully clear (the stars by day) would change no pixel: it is
// not drawn at all, and shows again once it has colour. Water's grazing look makes its own
// alpha, so clear water is still drawn.
TEST_F(RendererTest, FullyClearBlendedSurfacesAreLeftOutUntilTheyHaveColour) {
    const Rgba8 background{0, 0, 255, 255};
    // Red and green are at full strength here and alpha is 0, so alpha alone has to mark both
    // surfaces as clear.
    auto additive = Flat({1, 0, 0, 0}, BlendMode::Additive);
    auto transparent = Flat({0, 1, 0, 0}, BlendMode::Transparent);
    // Side by side without overlap: x -1.1 to -0.1 and 0.1 to 1.1, about pixels 20 to 31 and 33 to
    // 44.
    Add(Quad(1.0f), additive, {-0.6f, 0, 5});
    Add(Quad(1.0f), transparent, {0.6f, 0, 5});
    auto& renderer = display_->renderer();
    const Image clear = Frame();
    EXPECT_EQ(renderer.LastFrameWork().drawCalls, 0);
    // ASSERT stops at the first wrong pixel, where EXPECT could report up to 4096 of them.
    for (int y = 0; y < clear.height(); ++y)
        for (int x = 0; x < clear.width(); ++x)
            ASSERT_EQ(clear.At(x, y), background) << x << ", " << y;

    // Changed through the same material objects the quads were given, so the next frame must look
    // at the alpha afresh.
    additive->color.a = 0.5f;
    transparent->color.a = 0.5f;
    const Image shown = Frame();
    EXPECT_EQ(renderer.LastFrameWork().drawCalls, 2);
    EXPECT_NEAR(shown.At(26, 32).r, 128, 1) << "half the red added";
    EXPECT_NEAR(shown.At(38, 32).g, 128, 1) << "half green over the blue";

    auto water = Flat({0, 1, 0, 0}, BlendMode::Transparent);
    // With fresnel set, alpha 0 no longer means that nothing would show, so a third draw call is
    // expected.
    water->fresnel = 1.0f;
    Add(Quad(1.0f), water, {0, 1.2f, 5});
    Frame();
    EXPECT_EQ(renderer.LastFrameWork().drawCalls, 3);
}

// Made ready ahead, a picture too big for one step and a surface on the screen and in a target
// draw exactly as they would have drawn unprepared, and the preparing (particles too) draws
// nothing.
TEST_F(RendererTest, PicturesAndSurfacesPreparedAheadDrawNothingThenDrawAsUnpreparedOnes) {
    // Only the upper 150 of 600 rows are red; with so uneven a split, a picture drawn upside down
    // would be noticed.
    Image picture(600, 600);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.Set(x, y, y < 150 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 255, 0, 255});
    // Builds a separate texture on each call, so the one made at the end of the test has not been
    // prepared.
    auto Textured = [&picture] {
        auto material = Materials::Textured(std::make_shared<Texture2D>(picture));
        material->lit = false;
        return material;
    };
    auto prepared = Textured();
    auto& flat = Add(Quad(2.0f), Flat({1, 1, 0, 1}), {0, 0, 3});
    const Image before = Frame();

    auto& renderer = display_->renderer();
    int steps = 1;
    // PrepareTexture returns true once the picture is ready, and steps counts the calls, the first
    // included. The limit of 100 ends the loop if that never happens.
    while (!renderer.PrepareTexture(*prepared->mainTexture) && steps < 100)
        ++steps;
    EXPECT_GT(steps, 1) << "the picture goes up in parts";
    EXPECT_LT(steps, 100);
    auto target = std::make_shared<RenderTexture>(8, 8, 16);
    for (int lights : {0, 1})
        renderer.PrepareSurface(*prepared, lights, nullptr, false);
    renderer.PrepareSurface(*prepared, 0, target.get(), false);
    renderer.PrepareParticles(BlendMode::Additive);
    // Read back without rendering a frame: the screen still has to hold the yellow quad byte for
    // byte.
    const Image meanwhile = renderer.ReadBack();
    EXPECT_TRUE(std::ranges::equal(meanwhile.bytes(), before.bytes()));

    flat.gameObject().SetActive(false);
    auto& ahead = Add(Quad(2.0f), prepared, {0, 0, 3});
    const Image shown = Frame();
    // The quad covers about rows 14 to 50, and the red quarter of its picture about rows 14 to 22,
    // so row 16 is red and row 40 green.
    EXPECT_EQ(shown.At(32, 16), (Rgba8{255, 0, 0, 255})) << "the picture's top at the top";
    EXPECT_EQ(shown.At(32, 40), (Rgba8{0, 255, 0, 255}));
    ahead.gameObject().SetActive(false);
    Add(Quad(2.0f), Textured(), {0, 0, 3});
    EXPECT_TRUE(std::ranges::equal(Frame().bytes(), shown.bytes()));
}

// A packed mesh, with the shared quad indices or its own, draws what the same faces in floats
// draw: place, atlas cell, tint and light.
TEST_F(RendererTest, PackedMeshesDrawAsTheirFloatForm) {
    // Sixteen different colours: red tells the column and green the row, so a shifted or turned
    // cell would change the picture.
    Image picture(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.Set(x, y,
                        Rgba8{static_cast<std::uint8_t>(x * 60 + 20),
                              static_cast<std::uint8_t>(y * 60 + 20), 128, 255});
    auto material = Materials::Textured(std::make_shared<Texture2D>(picture));
    material->useVertexColors = true;
    material->lit = true;
    // Nearest takes whole texels, so slight differences in coordinates between the two forms do
    // not mix colours.
    material->mainTexture->filter = TextureFilter::Nearest;
    const float h = 1.0f;
    const std::vector<glm::vec3> corners = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    const glm::u8vec2 cell(1, 0);
    const std::vector<glm::u8vec4> atlasUv = {
        {cell, 1, 0}, {cell, 1, 1}, {cell, 0, 1}, {cell, 0, 0}};
    const std::vector<glm::vec4> tint(4, glm::vec4(0.5f, 1.0f, 0.75f, 1.0f));
    const float cellSize = 0.5f;

    auto floats = std::make_shared<Mesh>();
    std::vector<glm::vec2> uv;
    // Writes the packed bytes out as texture coordinates: (1, 0, 1, 0) becomes u = (1 + 1) * 0.5 =
    // 1 and v = 0, while (1, 0, 0, 1) becomes 0.5 and 0.5.
    for (const glm::u8vec4& c : atlasUv)
        uv.emplace_back(static_cast<float>(c.x + c.z) * cellSize,
                        static_cast<float>(c.y + c.w) * cellSize);
    const std::int32_t quad[] = {0, 1, 2, 0, 2, 3};
    floats->SetVertices(corners);
    floats->SetTriangles(quad);
    floats->SetUVs(uv);
    floats->SetColors(tint);
    floats->RecalculateNormals();
    auto& shown = Add(floats, material, {0, 0, 3});
    const Image expected = Frame();
    shown.gameObject().SetActive(false);
    // Guards the comparisons below, since two empty pictures would be equal as well.
    EXPECT_NE(Centre(expected), (Rgba8{0, 0, 255, 255}));

    // The same two triangles the other way round. The picture stays the same, but the list no
    // longer has the quad pattern, so quads must be false for it.
    const std::int32_t reordered[] = {0, 2, 3, 0, 1, 2};
    for (std::span<const std::int32_t> triangles :
         {std::span<const std::int32_t>(quad), std::span<const std::int32_t>(reordered)}) {
        auto packed = std::make_shared<Mesh>();
        // No normals are handed over, so equal bytes also mean that the packed form is lit as the
        // float form is by its computed normals.
        packed->SetPacked(corners, triangles, atlasUv, tint, cellSize);
        ASSERT_TRUE(packed->packed());
        EXPECT_EQ(packed->packedLists().quads, triangles.data() == quad);
        auto& drawn = Add(packed, material, {0, 0, 3});
        const Image image = Frame();
        EXPECT_TRUE(std::ranges::equal(image.bytes(), expected.bytes()));
        drawn.gameObject().SetActive(false);
    }
}

// A waving surface bobs each corner as far as its packed mesh says, and every corner fully
// where the mesh says nothing. The quad stands where the wave lifts it most at time 0.
TEST_F(RendererTest, AWavingSurfaceBobsEachCornerAsFarAsItsMeshSays) {
    auto material = Flat({1, 0, 0, 1});
    material->waveAmplitude = 1.0f;
    const std::vector<glm::vec3> corners = {
        {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    const std::int32_t quad[] = {0, 1, 2, 0, 2, 3};
    struct Case {
        const char* name;
        std::vector<float> waves;
        bool lifted;
    };
    for (const Case& c : {Case{"still", {0, 0, 0, 0}, false}, Case{"fully", {1, 1, 1, 1}, true},
                          Case{"not given", {}, true}}) {
        SCOPED_TRACE(c.name);
        auto mesh = std::make_shared<Mesh>();
        mesh->SetPacked(corners, quad, {}, {}, 1.0f, c.waves);
        // At distance 2.25 a unit is about 25 pixels. At rest the quad spans y -0.5 to 0.5, about
        // rows 20 to 44, and covers the centre; lifted by nearly 1 it spans about 0.5 to 1.5,
        // leaves the centre and reaches past row 2.
        auto& shown = Add(mesh, material, {0, 0, 2.25f});
        const Image image = Frame();
        EXPECT_EQ(Centre(image) == (Rgba8{255, 0, 0, 255}), !c.lifted);
        EXPECT_EQ(image.At(32, 2) == (Rgba8{255, 0, 0, 255}), c.lifted) << "near the top";
        // Hidden before the next case, or the still quad would go on covering the centre.
        shown.gameObject().SetActive(false);
    }
}
