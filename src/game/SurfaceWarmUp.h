#pragma once

#include <memory>
#include <vector>

namespace engine {
enum class BlendMode;
class Material;
class RenderTexture;
class Texture;
} // namespace engine

// What the world scene draws in its first frames, made ready by the renderer before the menu
// shows: the pictures go to the GPU and the driver makes its code for each surface's state. A
// software driver takes 5 to 11 ms for one surface, which no frame can hold and a press of
// Play two frames into the menu left no frames for; before the menu it is start-up time. The
// surfaces are the world's own materials, asked of the modules that own them, so a changed
// material is prepared as it now is.
namespace SurfaceWarmUp {

struct Surface {
    std::shared_ptr<engine::Material> material;
    int pointLights = 0;
    std::shared_ptr<engine::RenderTexture> target; // null: the screen
    bool packed = false;                           // drawn on packed meshes (the chunks')
};

struct Plan {
    std::vector<std::shared_ptr<engine::Texture>> textures; // each once
    std::vector<Surface> surfaces;
    std::vector<engine::BlendMode> particleBlends;
};

// The world's materials on the screen, the lit ones also with one and two point lights (a torch
// near, two torches side by side; each further count is another compile at start-up, for ever
// rarer sights), and in the target of a restore point's picture; the menu models' materials in
// icon targets; particles of every blend mode.
inline constexpr int litByUpTo = 2;
Plan WorldPlan();

// The textures (waiting for any still being painted), then the particle blends, then the
// surfaces; nothing when nothing draws (headless).
void PrepareAll(const Plan& plan);

} // namespace SurfaceWarmUp
