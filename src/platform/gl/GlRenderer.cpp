/*
 * Draws the engine's cameras, the interface and the warm-up calls through OpenGL. RenderFrame
 * orders the cameras and passes each to RenderCamera, which picks a texture or the screen; both
 * paths meet in DrawView, where the scene is collected into scene_, the view cleared and the draws
 * sent to the mesh and sprite passes. The interface then goes over the finished picture, the work
 * counts are closed and a requested screenshot is read. The passes share one deletion queue,
 * flushed at the start of a frame and once more in the destructor. Most steps rely on the
 * framebuffer and viewport bound by the step before, so their order matters.
 */
#include "platform/gl/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/ScreenOverlay.h"
#include "platform/gl/Screenshot.h"

#include <algorithm>
#include <cstdint>

namespace platform::gl {

// Members are initialised in the order the class declares them, so queue_ exists before the four
// objects that receive it. Declaring it below them would hand them an empty pointer.
GlRenderer::GlRenderer(SizeSource drawableSize)
    : drawableSize_(std::move(drawableSize)), queue_(std::make_shared<DeletionQueue>()),
      depths_(std::make_unique<SharedDepthBuffers>(queue_)),
      meshes_(std::make_unique<MeshPass>(queue_)), sprites_(std::make_unique<SpritePass>(queue_)),
      post_(std::make_unique<PostChain>(queue_)) {
    engine::log::Info("render", "OpenGL {} on {} ({})",
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                      reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a surface drawn again at exactly the same depth pass the test.
    glDepthFunc(GL_LEQUAL);
    // The engine's front faces wind clockwise as seen by the camera.
    glFrontFace(GL_CW);
    // This chooses which side is culled; it does not switch culling on.
    glCullFace(GL_BACK);
    WarmUpMipmaps();
    // The first renderer made stays the active one. The destructor likewise withdraws only its own
    // registration.
    if (engine::Renderer::Active() == nullptr)
        engine::Renderer::SetActive(this);
}

// A software driver compiles its mipmap builder on first use, which took a frame of ~100 ms
// when the first particles came into view: done once here on a tiny picture of the same format,
// it is ready before the first frame.
void GlRenderer::WarmUpMipmaps() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::uint8_t pixels[4 * 4 * 4] = {};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Builds the 2 x 2 and 1 x 1 levels from the 4 x 4 picture.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

// The owners go first and the flush comes last: depths_ puts its renderbuffers into the queue
// while it is destroyed, and a flush before that would leave them undeleted.
GlRenderer::~GlRenderer() {
    if (engine::Renderer::Active() == this)
        engine::Renderer::SetActive(nullptr);
    post_.reset();
    sprites_.reset();
    meshes_.reset();
    depths_.reset();
    queue_->Flush();
}

bool GlRenderer::valid() const {
    return meshes_->valid() && sprites_->valid() && post_->valid();
}

void GlRenderer::RenderFrame() {
    // A window may report a size of zero, for example while minimised. At least one pixel each way
    // keeps the divisions by size_ in DrawInterface defined.
    size_ = glm::max(drawableSize_(), glm::ivec2(1));
    engine::Screen::width = size_.x;
    engine::Screen::height = size_.y;
    queue_->Flush();
    stats_.Reset();
    if (counter_)
        counter_->Begin(lastWork_);
    // A local vector, so sorting leaves the registry's own order alone.
    std::vector<engine::Camera*> cameras = engine::RenderRegistry<engine::Camera>::All();
    // Cameras filming into textures first, so screen cameras can show what they made.
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) {
        bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
        if (ta != tb)
            return ta;
        // The sort is stable, so cameras of equal depth keep their registry order. A screen camera
        // of depth 0, a texture camera of depth 5 and a screen camera of depth -1 are drawn as
        // texture 5, screen -1, screen 0.
        return a->depth < b->depth;
    });
    bool anyScreenCamera = false;
    for (engine::Camera* camera : cameras) {
        anyScreenCamera = anyScreenCamera || !camera->targetTexture();
        RenderCamera(*camera);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Without a screen camera nothing has cleared the window's framebuffer, whose content after a
    // buffer swap is undefined, so the interface gets a black ground here.
    if (!anyScreenCamera) {
        glViewport(0, 0, size_.x, size_.y);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawInterface();
    FinishCounting();
    // Read after the interface is drawn, so it is in the picture. The reset makes a request good
    // for one frame; a second request made before that frame replaces the first.
    if (screenshot_) {
        WritePng(ReadBack(), *screenshot_);
        screenshot_.reset();
    }
}

bool GlRenderer::BeginPrepare(const engine::RenderTexture* target) {
    GLuint framebuffer = 0;
    if (target != nullptr) {
        const GlRenderTarget& gpu = TargetOnGpu(*target, queue_);
        // Failing here leaves the viewport as it was, which is why callers return without calling
        // EndPrepare.
        if (!gpu.complete())
            return false;
        framebuffer = gpu.framebuffer();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    return true;
}

// Puts the screen and its full view back, using the size last taken from the window; before the
// first frame that is still 1 x 1.
void GlRenderer::EndPrepare() {
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.x, size_.y);
}

void GlRenderer::PrepareSurface(const engine::Material& material, int pointLights,
                                const engine::RenderTexture* target, bool packed) {
    if (!BeginPrepare(target))
        return;
    meshes_->Prepare(material, pointLights, packed);
    EndPrepare();
}

void GlRenderer::PrepareParticles(engine::BlendMode blend) {
    if (!BeginPrepare(nullptr))
        return;
    sprites_->PrepareParticles(blend);
    EndPrepare();
}

// True means nothing is left to upload, so a caller repeats the call until then. A texture that is
// not a Texture2D has no picture to send from here and counts as done at once.
bool GlRenderer::PrepareTexture(const engine::Texture& texture) {
    const auto* picture = dynamic_cast<const engine::Texture2D*>(&texture);
    return picture == nullptr || TextureOnGpuSome(*picture, queue_, kUploadPixelsPerCall);
}

// Switching on twice keeps the running counter and what it has gathered.
void GlRenderer::CountWork(bool on) {
    if (on && !counter_)
        counter_ = std::make_unique<WorkCounter>();
    if (!on)
        counter_.reset();
}

// Draws and triangles are this frame's; the shader runs arrive with the next frame's Begin.
void GlRenderer::FinishCounting() {
    if (counter_)
        counter_->End();
    // These three are filled in whether or not a counter is running.
    lastWork_.drawCalls = stats_.drawCalls;
    lastWork_.triangles = stats_.triangles;
    // Widened before multiplying, so the product is not limited to the range of int.
    lastWork_.pixels = static_cast<long long>(size_.x) * size_.y;
}

std::vector<GlRenderer::EyeView> GlRenderer::EyeViews(glm::ivec4 area) {
    if (!engine::XRSettings::enabled)
        return {{area, 0.0f}};
    // Side by side: left eye on the left half, each eye moved half the separation.
    const int half = std::max(1, area.z / 2);
    const float eye = engine::XRSettings::eyeSeparation * 0.5f;
    // An odd width loses its last column: an area 1921 wide gives two halves of 960, starting at 0
    // and 960.
    return {{{area.x, area.y, half, area.w}, -eye}, {{area.x + half, area.y, half, area.w}, eye}};
}

// The overlay's items are placed in pixels of the whole screen: each eye shows that screen
// shrunk to fit its part, centred. The widgets lay themselves out for the eye's own size.
void GlRenderer::DrawInterface() {
    const auto& items = engine::ScreenOverlay::Pending();
    for (const EyeView& eye : EyeViews({0, 0, size_.x, size_.y})) {
        const glm::ivec4 v = eye.viewport;
        // The smaller ratio keeps the whole screen visible and undistorted. With a 1920 x 1080
        // window and an eye of 960 x 1080, fit is min(0.5, 1.0) = 0.5, shown is 960 x 540, and the
        // view starts 270 pixels up.
        const float fit = std::min(static_cast<float>(v.z) / static_cast<float>(size_.x),
                                   static_cast<float>(v.w) / static_cast<float>(size_.y));
        const glm::ivec2 shown(std::max(1, static_cast<int>(static_cast<float>(size_.x) * fit)),
                               std::max(1, static_cast<int>(static_cast<float>(size_.y) * fit)));
        glViewport(v.x + (v.z - shown.x) / 2, v.y + (v.w - shown.y) / 2, shown.x, shown.y);
        sprites_->DrawOverlay(items, size_.x, size_.y);
        // The pass is handed the eye's whole part, not the shrunk rectangle set as viewport above.
        if (overlayPass_)
            overlayPass_(eye);
    }
    // Cleared after the loop because both eyes draw the same pending items.
    engine::ScreenOverlay::Clear();
    glViewport(0, 0, size_.x, size_.y);
}

void GlRenderer::RenderCamera(engine::Camera& camera) {
    if (camera.targetTexture())
        DrawToTexture(camera);
    else
        DrawToScreen(camera);
}

void GlRenderer::DrawToTexture(engine::Camera& camera) {
    auto& texture = *camera.targetTexture();
    GlRenderTarget& target = TargetOnGpu(texture, queue_);
    // The camera is skipped and NoteRendered is not called, so the texture is not reported as
    // rendered.
    if (!target.complete())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    // UseDepth attaches to whichever framebuffer is bound, so it has to follow the bind above and
    // come before the view is drawn.
    if (texture.sharedDepth && texture.depthBits() > 0)
        target.UseDepth(depths_->For(target.width(), target.height(), texture.depthBits()));
    DrawView(camera, {0, 0, target.width(), target.height()}, 0.0f);
    // The fence must come after the draws it stands for. DrawingFinished later asks whether it has
    // passed.
    if (texture.readBack)
        target.MarkDrawn();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    texture.NoteRendered();
}

void GlRenderer::DrawToScreen(engine::Camera& camera) {
    // Asked again because RenderCamera can also be called outside RenderFrame, when the window may
    // have changed size.
    size_ = glm::max(drawableSize_(), glm::ivec2(1));
    auto effects =
        engine::SceneCollector::Effects(camera, static_cast<float>(engine::Time::time()));
    GLuint destination = 0;
    // With effects the scene goes into the post chain's own target, and Apply runs once at the
    // end, after each eye has been drawn into it.
    if (effects.any())
        destination = post_->SceneTarget(size_.x, size_.y).framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    // The rect holds fractions of the screen: (0.5, 0, 0.5, 1) on 1280 x 720 becomes a 640 x 720
    // view starting at x = 640. A width and height of at least 1 keep the aspect in DrawView from
    // dividing by zero.
    glm::vec4 r = camera.rect;
    glm::ivec4 viewport(static_cast<int>(r.x * static_cast<float>(size_.x)),
                        static_cast<int>(r.y * static_cast<float>(size_.y)),
                        std::max(1, static_cast<int>(r.z * static_cast<float>(size_.x))),
                        std::max(1, static_cast<int>(r.w * static_cast<float>(size_.y))));
    for (const EyeView& eye : EyeViews(viewport))
        DrawView(camera, eye.viewport, eye.eyeOffset);
    if (effects.any()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        post_->Apply(effects, size_.x, size_.y);
    }
}

void GlRenderer::Clear(const engine::Camera& camera, glm::ivec4 viewport) {
    // glClear ignores the viewport, so the scissor is what confines it to this camera's or eye's
    // part of the picture.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    // glClear leaves depth untouched while depth writes are off, as an earlier pass may have left
    // them.
    glDepthMask(GL_TRUE);
    const glm::vec4& c = scene_.background;
    glClearColor(c.r, c.g, c.b, 1.0f);
    switch (camera.clearFlags) {
    case engine::CameraClearFlags::SolidColor:
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case engine::CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case engine::CameraClearFlags::Nothing:
        break;
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawView(engine::Camera& camera, glm::ivec4 viewport, float eyeOffset) {
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    float aspect = static_cast<float>(viewport.z) / static_cast<float>(viewport.w);
    // Collect has to run before Clear, which takes its colour from scene_.background.
    engine::SceneCollector::Collect(camera, aspect, scene_);
    Clear(camera, viewport);
    // Shifted after collecting, so the scene is gathered from the unmoved camera and the shift
    // affects the drawing alone. A negative offset moves left.
    scene_.view.position += scene_.view.Right() * eyeOffset;
    DrawScene(static_cast<float>(engine::Time::time()));
}

void GlRenderer::DrawScene(float time) {
    glEnable(GL_DEPTH_TEST);
    meshes_->Begin(scene_, time);
    for (const auto& draw : scene_.opaque)
        meshes_->Draw(draw, stats_);
    for (const auto& draw : scene_.cutout)
        meshes_->Draw(draw, stats_);
    // True because meshes_->Begin has just run. The two passes are begun again only where the kind
    // changes: for mesh, mesh, particles, text, mesh, the sprites begin once before the particles
    // and the meshes once more before the last item.
    bool meshMode = true;
    for (const auto& item : scene_.blended) {
        if (item.kind == engine::BlendedDraw::Kind::Mesh) {
            if (!meshMode)
                meshes_->Begin(scene_, time);
            meshMode = true;
            meshes_->Draw(scene_.blendedMeshes[item.index], stats_);
            continue;
        }
        if (meshMode)
            sprites_->Begin(scene_);
        meshMode = false;
        if (item.kind == engine::BlendedDraw::Kind::Particles)
            sprites_->DrawParticles(scene_.particles[item.index]);
        else
            sprites_->DrawText(scene_.texts[item.index]);
        // Sprite draws are counted here; mesh draws are given stats_ instead.
        ++stats_.drawCalls;
    }
    DrawForeground(time);
    meshes_->End();
    glBindVertexArray(0);
}

void GlRenderer::DrawForeground(float time) {
    if (scene_.foreground.empty())
        return;
    // Read back from GL so that the depth clear stays inside the view DrawView set, without
    // touching the other eye or other cameras.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Begun again because the blended items may have ended with the sprite pass.
    meshes_->Begin(scene_, time);
    for (const auto& draw : scene_.foreground)
        meshes_->Draw(draw, stats_);
}

void GlRenderer::RequestScreenshot(const std::filesystem::path& path) {
    screenshot_ = path;
}

bool GlRenderer::DrawingFinished(const engine::RenderTexture& target) {
    auto* gpu = dynamic_cast<GlRenderTarget*>(target.gpu.get());
    // A target with no GL object yet, or one without a fence, has nothing to wait for and counts
    // as finished.
    return gpu == nullptr || gpu->Finished();
}

engine::Image GlRenderer::ReadBack(const engine::RenderTexture* target) {
    if (target == nullptr) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ReadFramebuffer(size_.x, size_.y);
    }
    auto* gpu = dynamic_cast<GlRenderTarget*>(target->gpu.get());
    // A target never made on the GPU, or an incomplete one, gives an empty image.
    if (gpu == nullptr || !gpu->complete())
        return {};
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->framebuffer());
    engine::Image image = ReadFramebuffer(gpu->width(), gpu->height());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

} // namespace platform::gl
