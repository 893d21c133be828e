#pragma once

#include "engine/render/FrameScene.h"
#include "engine/render/Renderer.h"
#include "platform/gl/GlResources.h"
#include "platform/gl/MeshPass.h"
#include "platform/gl/PostChain.h"
#include "platform/gl/SpritePass.h"
#include "platform/gl/WorkCounter.h"

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace platform::gl {

// The OpenGL 3.3 renderer. Needs a current context for its whole life; the drawable size comes
// from the window each frame. Converts the engine's left-handed, clockwise-front world to GL
// here and nowhere else (left-handed projection, clockwise front faces).
class GlRenderer final : public engine::Renderer {
public:
    using SizeSource = std::function<glm::ivec2()>;
    explicit GlRenderer(SizeSource drawableSize);
    ~GlRenderer() override;

    bool valid() const;

    void RenderFrame() override;
    void RenderCamera(engine::Camera& camera) override;
    void RequestScreenshot(const std::filesystem::path& path) override;
    int width() const override { return size_.x; }
    int height() const override { return size_.y; }

    engine::Image ReadBack(const engine::RenderTexture* target = nullptr) override;
    bool DrawingFinished(const engine::RenderTexture& target) override;
    // One eye's part of the screen: all of it, or in the headset mode one half of it side by
    // side, seen from the camera moved sideways by eyeOffset.
    struct EyeView {
        glm::ivec4 viewport{0};
        float eyeOffset = 0.0f;
    };
    static std::vector<EyeView> EyeViews(glm::ivec4 area);
    // Drawn over the finished picture each frame, before a screenshot is taken (the widgets):
    // once into each eye, so a headset viewer sees the whole interface with either eye.
    using OverlayPass = std::function<void(const EyeView& eye)>;
    void SetOverlayPass(OverlayPass pass) { overlayPass_ = std::move(pass); }
    const RenderStats& stats() const { return stats_; }
    void PrepareSurface(const engine::Material& material, int pointLights,
                        const engine::RenderTexture* target, bool packed) override;
    void PrepareParticles(engine::BlendMode blend) override;
    bool PrepareTexture(const engine::Texture& texture) override;
    // How much of a picture one PrepareTexture call uploads: a 960 x 960 atlas with its levels
    // took 10 to 13 ms in one go under a software driver.
    static constexpr std::size_t kUploadPixelsPerCall = std::size_t{1} << 18;
    void CountWork(bool on) override;
    engine::FrameWork LastFrameWork() const override { return lastWork_; }
    const engine::FrameScene& lastScene() const { return scene_; }

private:
    void WarmUpMipmaps();
    // Binds the target (the screen when null) with a one-pixel view for a Prepare call's draw;
    // false when the target cannot be drawn into.
    bool BeginPrepare(const engine::RenderTexture* target);
    void EndPrepare();
    void DrawToScreen(engine::Camera& camera);
    void DrawToTexture(engine::Camera& camera);
    // Draws the camera's view into the bound framebuffer's viewport.
    void DrawView(engine::Camera& camera, glm::ivec4 viewport, float eyeOffset);
    void DrawScene(float time);
    // The camera's foreground layers, over a depth buffer cleared within the current view.
    void DrawForeground(float time);
    void Clear(const engine::Camera& camera, glm::ivec4 viewport);
    void DrawInterface();
    void FinishCounting();

    SizeSource drawableSize_;
    glm::ivec2 size_{1, 1};
    std::shared_ptr<DeletionQueue> queue_;
    std::unique_ptr<SharedDepthBuffers> depths_;
    std::unique_ptr<MeshPass> meshes_;
    std::unique_ptr<SpritePass> sprites_;
    std::unique_ptr<PostChain> post_;
    engine::FrameScene scene_;
    RenderStats stats_;
    std::unique_ptr<WorkCounter> counter_; // while counting work
    engine::FrameWork lastWork_;
    std::optional<std::filesystem::path> screenshot_;
    OverlayPass overlayPass_;
};

} // namespace platform::gl
