/*
 * Draws widgets through a real offscreen GL display and checks single pixels of the frame that
 * comes back. Each test puts widgets on the fixture's canvas, or on one of its own in the world,
 * calls Frame to render and read back, and compares colours at points worked out from the layout.
 * Read-back pixels count from the top left with y down, while widget placement has y up. The main
 * camera clears to black, so a black pixel means no widget covers it.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Widgets.h"
#include "platform/Display.h"

#include <gtest/gtest.h>

using namespace engine::ui;

namespace {

// Each channel may be off by up to 11, so 244 passes for 255 and 243 does not. Alpha is not
// compared.
bool Near(engine::Rgba8 pixel, int r, int g, int b) {
    return std::abs(pixel.r - r) < 12 && std::abs(pixel.g - g) < 12 && std::abs(pixel.b - b) < 12;
}

// The widgets are drawn by the display over each finished frame, and so are in its read-back.
class UiRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = platform::Display::Open({"widgets", 320, 180, true, false});
        ASSERT_NE(display_, nullptr) << "no offscreen GL context";
        engine::GameObject* eye = engine::GameObject::Create("camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>().backgroundColor = {0, 0, 0, 1};
        canvas_ = &CreateCanvas("Canvas");
    }
    engine::Image Frame() {
        display_->renderer().RenderFrame();
        return display_->renderer().ReadBack();
    }

    engine::Engine engine_;
    std::unique_ptr<platform::Display> display_;
    Canvas* canvas_ = nullptr;
};

} // namespace

TEST_F(UiRendererTest, PanelsTextAndWorldCanvasesReachTheScreen) {
    // 320 x 180 is a quarter of the reference: one canvas unit is a quarter pixel.
    Image& red = CreatePanel(canvas_->gameObject(), "Red", {1, 0, 0, 1}, false);
    // 400 x 200 units make 100 x 50 pixels in the top left corner, around the sample at (20, 20).
    RectOf(red).Place({0.0f, 1.0f}, {0.0f, 0.0f}, {400.0f, 200.0f});
    Image& rounded = CreatePanel(canvas_->gameObject(), "Rounded", {0, 0, 1, 1});
    RectOf(rounded).Place({1.0f, 1.0f}, {0.0f, 0.0f}, {400.0f, 200.0f});
    rounded.sliceScale = 2.0f;
    Text& text = CreateText(canvas_->gameObject(), "Hello", "你好飞龙", 120.0f);
    text.color = {1, 1, 1, 1};
    // Covers 160 x 40 pixels at the bottom middle: x 80 to 239 and y 140 to 179, the area counted
    // below.
    RectOf(text).Place({0.5f, 0.0f}, {0.0f, 0.0f}, {640.0f, 160.0f});
    Canvas& world = CreateCanvas("Meter", Canvas::RenderMode::WorldSpace);
    world.transform().SetPosition({0.0f, 0.0f, 5.0f});
    Image& green = CreatePanel(world.gameObject(), "Fill", {0, 1, 0, 1}, false);
    RectOf(green).sizeDelta = {60.0f, 60.0f};

    engine::Image frame = Frame();
    EXPECT_TRUE(Near(frame.At(20, 20), 255, 0, 0));
    EXPECT_TRUE(Near(frame.At(280, 20), 0, 0, 255));
    EXPECT_TRUE(Near(frame.At(319, 0), 0, 0, 0)) << "the rounded corner is cut away";
    EXPECT_TRUE(Near(frame.At(160, 90), 0, 255, 0)) << "the world canvas faces the camera";
    // The text is white on black, so the red channel alone tells strokes from background. More
    // than 150 but fewer than 3200 of the 6400 pixels must be lit.
    int lit = 0;
    for (int y = 140; y < 180; ++y)
        for (int x = 80; x < 240; ++x)
            lit += frame.At(x, y).r > 200 ? 1 : 0;
    EXPECT_GT(lit, 150) << "the Chinese text was drawn";
    EXPECT_LT(lit, 160 * 40 / 2) << "as strokes, not as a block";

    text.gameObject().SetActive(false);
    frame = Frame();
    lit = 0;
    for (int y = 140; y < 180; ++y)
        for (int x = 80; x < 240; ++x)
            lit += frame.At(x, y).r > 200 ? 1 : 0;
    EXPECT_EQ(lit, 0) << "an inactive widget is not drawn";
}

// A picture keeps its top at the top, and a sliced sprite its corners, whatever its size.
TEST_F(UiRendererTest, PicturesShowTheRightWayUp) {
    engine::Image picture(2, 2);
    picture.Set(0, 0, {255, 0, 0, 255}); // top row red
    picture.Set(1, 0, {255, 0, 0, 255});
    picture.Set(0, 1, {0, 0, 255, 255}); // bottom row blue
    picture.Set(1, 1, {0, 0, 255, 255});
    auto texture = std::make_shared<engine::Texture2D>(std::move(picture));
    RawImage& raw = CreateWidget("Picture", &canvas_->gameObject()).AddComponent<RawImage>();
    raw.texture = texture;
    // A 100-pixel square round the middle, y from 40 to 139, so row 70 falls in its top half and
    // row 110 in the bottom half.
    RectOf(raw).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 400.0f});
    engine::Image frame = Frame();
    EXPECT_TRUE(Near(frame.At(160, 70), 255, 0, 0));
    EXPECT_TRUE(Near(frame.At(160, 110), 0, 0, 255));
    Image& sprite = raw.gameObject().AddComponent<Image>();
    sprite.sprite.texture = texture;
    // The new Image shares the object and its rect; with the raw image off, only the sprite can
    // give the colour.
    raw.SetEnabled(false);
    frame = Frame();
    EXPECT_TRUE(Near(frame.At(160, 70), 255, 0, 0)) << "an image's sprite too";
}

TEST_F(UiRendererTest, ARawImageShowsWhatACameraFilmedThisFrame) {
    engine::GameObject* film = engine::GameObject::Create("film camera");
    auto& camera = film->AddComponent<engine::Camera>();
    camera.backgroundColor = {0, 1, 0, 1};
    auto target = std::make_shared<engine::RenderTexture>(32, 32, 16);
    camera.SetTargetTexture(target);
    RawImage& raw = CreateWidget("Icon", &canvas_->gameObject()).AddComponent<RawImage>();
    // One texture is both the film camera's target and the icon's picture, so a single Frame
    // passes only if the camera is drawn before the widgets.
    raw.texture = target;
    RectOf(raw).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
    engine::Image frame = Frame();
    EXPECT_TRUE(Near(frame.At(160, 90), 0, 255, 0));
    EXPECT_TRUE(Near(frame.At(10, 10), 0, 0, 0));
}

// In the headset mode each eye gets the whole interface, laid out for its half of the screen:
// corner widgets sit in the corners of both halves.
TEST_F(UiRendererTest, InTheHeadsetModeEachEyeShowsTheWholeInterface) {
    Image& left = CreatePanel(canvas_->gameObject(), "Top Left", {1, 0, 0, 1}, false);
    RectOf(left).Place({0.0f, 1.0f}, {0.0f, 0.0f}, {200.0f, 200.0f});
    Image& right = CreatePanel(canvas_->gameObject(), "Bottom Right", {0, 0, 1, 1}, false);
    RectOf(right).Place({1.0f, 0.0f}, {0.0f, 0.0f}, {200.0f, 200.0f});
    engine::XRSettings::enabled = true;
    engine::Image frame = Frame();
    // The setting is global, so it goes back before the checks and does not reach later tests.
    engine::XRSettings::enabled = false;
    // Each eye has 160 of the 320 columns. For the right eye the corner samples are (162, 2) and
    // (317, 177), two pixels in from the edges.
    for (int eye : {0, 160}) {
        SCOPED_TRACE(eye);
        EXPECT_TRUE(Near(frame.At(eye + 2, 2), 255, 0, 0)) << "the top-left widget";
        EXPECT_TRUE(Near(frame.At(eye + 157, 177), 0, 0, 255)) << "the bottom-right widget";
        EXPECT_TRUE(Near(frame.At(eye + 80, 90), 0, 0, 0)) << "the middle stays clear";
    }
}
