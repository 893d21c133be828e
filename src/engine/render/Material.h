#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// How a material meets what is already drawn.
enum class BlendMode {
    Opaque,      // depth-tested and written, no blending
    Cutout,      // like opaque, but texels below `alphaCutoff` are discarded (plants, cut-outs)
    Transparent, // alpha-blended, no depth writes, drawn back to front after opaque
    Additive,    // added onto the scene (flames, sparkles), no depth writes
};

// Draw order buckets; lower queues draw first.
namespace RenderQueue {
inline constexpr int Opaque = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
} // namespace RenderQueue

// How a surface is drawn: its picture, colour, blending and lighting. Shared between mesh holders;
// `MeshRenderer::material()` gives a holder its own copy when it needs to change it.
class Material {
public:
    explicit Material(std::string name = "Material");

    std::string name;
    BlendMode blend = BlendMode::Opaque;
    std::shared_ptr<Texture> mainTexture;
    glm::vec4 color{1.0f};
    float alphaCutoff = 0.5f;
    bool lit = true; // ambient, sun and point lights apply
    bool useVertexColors = false;
    bool fog = true;
    float wrapLighting = 0.0f;  // 1: lit from both sides alike (thin crossed plant quads)
    float waveAmplitude = 0.0f; // >0: vertices bob and the texture drifts (water)
    // >0: a level surface seen at a grazing angle turns opaque and takes on the fog colour, as
    // water mirrors the sky towards the horizon; 1 is full strength.
    float fresnel = 0.0f;
    // Packed meshes only: a place past 1 in the atlas cell repeats the cell (a face joined from
    // several cells of the same picture). The texture's offset, scale and drift do not apply.
    bool cellUvs = false;
    bool twoSided = false; // both faces drawn (a water surface seen from below)
    // Opaque, but its alpha still lets the fog colour through as if the surface were blended over
    // the sky of that colour: for a surface seen only against the sky (a cloud's middle), which
    // so hides its own far faces and what lies behind it, and writes depth.
    bool alphaOverSky = false;
    // Part of the sky (sun, moon, stars, clouds): drawn whatever the camera's far clipping
    // distance, which bounds only the world.
    bool sky = false;
    // The material's own fog start and end in units; negative: the scene's. Sky objects far
    // beyond the land's fog melt into the sky at their own distance.
    glm::vec2 fogRange{-1.0f, -1.0f};
    int renderQueueOverride = -1;

    int renderQueue() const;
    bool isTransparentQueue() const { return renderQueue() >= RenderQueue::Transparent - 500; }

    // Texture placement by property name, as models address them ("_MainTex").
    void SetTextureOffset(std::string_view property, glm::vec2 offset);
    glm::vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, glm::vec2 scale);
    glm::vec2 GetTextureScale(std::string_view property) const;
    // Offset and scale of "_MainTex", what the shaders use.
    glm::vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    glm::vec2 mainTextureScale() const { return GetTextureScale("_MainTex"); }

private:
    struct Placement {
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
    };
    std::map<std::string, Placement, std::less<>> placements_;
};

} // namespace engine
