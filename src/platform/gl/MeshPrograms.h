#pragma once

#include "engine/render/FrameScene.h"
#include "platform/gl/GlProgram.h"

#include <array>
#include <memory>

namespace engine {
class Material;
}

namespace platform::gl {

// What a mesh draw's surface needs of the lit mesh program; each mix is its own variant.
struct MeshProgramKey {
    bool textured = false;
    bool vertexColors = false;
    bool alphaTest = false; // discards texels below the cut-off (and so loses the early depth test)
    bool lit = false;
    bool fresnel = false;
    bool packed = false; // the mesh's vertices are engine::PackedVertex
    bool wave = false;   // the vertices bob and the texture drifts
    // How many point lights reach the draw: none lights each face per vertex, some per pixel,
    // with a loop of that many steps.
    int pointLights = 0;
    bool cellUvs = false;      // packed, and a place past 1 in the cell repeats the cell
    bool alphaOverSky = false; // opaque, the alpha mixing in the fog colour

    static MeshProgramKey For(const engine::Material& material, bool textured, int pointLights,
                              bool packed);
    int Index() const;
    static constexpr int count = 512 * (static_cast<int>(engine::kMaxPointLights) + 1);
};

// The mesh program variants, each built the first time a draw needs it, with its uniform
// locations looked up once.
class MeshPrograms {
public:
    struct Entry {
        std::unique_ptr<GlProgram> program;
        struct Locations {
            GLint model, normalMatrix, color, cutoff, wrap, uvTransform, wave, fog, fresnel,
                fogRange, cellSize;
        } at{};
        unsigned viewStamp = 0; // the per-view uniforms are set for this view
    };

    // The variant for the key; its program is invalid when it does not build (logged).
    Entry& For(const MeshProgramKey& key);
    // The variants build (a few that between them use every line of the sources).
    bool valid();

private:
    std::array<Entry, MeshProgramKey::count> entries_{};
};

} // namespace platform::gl
