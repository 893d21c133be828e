#pragma once

#include "engine/render/Image.h"

#include <filesystem>

namespace engine {

class Camera;
enum class BlendMode;
class Material;
class RenderTexture;
class Texture;

// What one frame asked of the GPU, for a developer judging the cost of a view. The shader runs
// and pixels are counted only where the driver can count them (`counted`).
struct FrameWork {
    int drawCalls = 0;
    long long triangles = 0;
    bool counted = false;
    long long vertexShaderRuns = 0;
    long long fragmentShaderRuns = 0; // shaded fragments: with the pixel count, the overdraw
    long long pixels = 0;             // pixels of the drawable area
};

// What game and engine code may ask of whatever draws the picture. In headless runs there is no
// renderer: `Active()` is null and cameras only keep their bookkeeping.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws every enabled camera: those with a target texture first, then the screen cameras
    // by depth; then the screen overlay; then takes a requested screenshot.
    virtual void RenderFrame() = 0;
    // Draws one camera now, into its target texture or onto the screen.
    virtual void RenderCamera(Camera& camera) = 0;
    // The next RenderFrame writes the finished picture to this PNG file (opaque).
    virtual void RequestScreenshot(const std::filesystem::path& path) = 0;
    // The pixels of a render texture, or of the window's last frame when target is null; row 0
    // at the top, alpha opaque. An empty image when the texture was never drawn into.
    virtual Image ReadBack(const RenderTexture* target = nullptr) = 0;
    // The drawing last sent into the target (one marked readBack) is done (a driver may still be
    // drawing it a frame later), so reading it back would not wait for it.
    virtual bool DrawingFinished(const RenderTexture& /*target*/) { return true; }
    // Counting shader runs takes a little of every frame, so it is off until asked for.
    virtual void CountWork(bool /*on*/) {}
    // The last frame whose work is known (one or two frames behind when counting).
    virtual FrameWork LastFrameWork() const { return {}; }
    // Ahead of the frame that first draws it, makes ready what a draw of a surface would make on
    // the spot: its program, and the driver's code for its state, for a draw with that many
    // point lights reaching it into the target (the screen when null). Nothing is drawn. One call
    // may take a driver's compile, so callers make them ready before frames that must stay short.
    // `packed`: the meshes drawn
    // with it are packed (PackedMesh), which their own program draws.
    virtual void PrepareSurface(const Material& /*material*/, int /*pointLights*/,
                                const RenderTexture* /*target*/, bool /*packed*/) {}
    // The same for particles drawn with the blend mode, on the screen.
    virtual void PrepareParticles(BlendMode /*blend*/) {}
    // Puts a picture on the GPU ahead of the frame that first draws it, a part of it a call (a
    // few milliseconds' worth); true once all of it is there.
    virtual bool PrepareTexture(const Texture& /*texture*/) { return true; }
    // Size of the drawable area in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    static Renderer* Active() { return active_; }
    static void SetActive(Renderer* renderer) { active_ = renderer; }

private:
    static inline Renderer* active_ = nullptr;
};

} // namespace engine
