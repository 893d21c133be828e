#include "platform/gl/MeshPrograms.h"

#include "engine/render/Material.h"
#include "platform/gl/Shaders.h"

#include <fmt/format.h>

#include <string>

namespace platform::gl {
namespace {

// How far inside its edges a face with `cellUvs` is sampled, in cells: a 128th of a texel of a
// 16-pixel cell, some times the interpolation's error over a face and far less than a texel.
constexpr double kCellInset = 1.0 / 2048.0;

std::string Defines(const MeshProgramKey& key) {
    return fmt::format("#version 330 core\n#define TEXTURED {:d}\n#define VERTEX_COLORS {:d}\n"
                       "#define ALPHA_TEST {:d}\n#define LIT {:d}\n#define POINT_LIGHTS {:d}\n"
                       "#define FRESNEL {:d}\n#define PACKED {:d}\n#define WAVE {:d}\n"
                       "#define CELL_UVS {:d}\n#define CELL_INSET {:.8f}\n"
                       "#define ALPHA_OVER_SKY {:d}\n",
                       key.textured, key.vertexColors, key.alphaTest, key.lit, key.pointLights,
                       key.fresnel, key.packed, key.wave, key.cellUvs, kCellInset,
                       key.alphaOverSky);
}

} // namespace

MeshProgramKey MeshProgramKey::For(const engine::Material& material, bool textured, int pointLights,
                                   bool packed) {
    MeshProgramKey key;
    key.packed = packed;
    key.textured = textured;
    key.vertexColors = material.useVertexColors;
    key.fresnel = material.fresnel > 0.0f;
    key.wave = material.waveAmplitude > 0.0f;
    // Blended surfaces lose nothing without the test: a clear texel adds nothing to the
    // picture and they write no depth. (Water's grazing look raises its alpha, but no texel of
    // the water is clear.)
    key.alphaTest = material.blend == engine::BlendMode::Cutout;
    key.lit = material.lit;
    key.pointLights = material.lit ? pointLights : 0;
    key.cellUvs = textured && packed && material.cellUvs;
    key.alphaOverSky = material.alphaOverSky && material.blend == engine::BlendMode::Opaque;
    return key;
}

int MeshProgramKey::Index() const {
    const int flags = (textured ? 1 : 0) | (vertexColors ? 2 : 0) | (alphaTest ? 4 : 0) |
                      (lit ? 8 : 0) | (fresnel ? 16 : 0) | (packed ? 32 : 0) | (wave ? 64 : 0) |
                      (cellUvs ? 128 : 0) | (alphaOverSky ? 256 : 0);
    return flags + 512 * pointLights;
}

MeshPrograms::Entry& MeshPrograms::For(const MeshProgramKey& key) {
    Entry& entry = entries_[static_cast<std::size_t>(key.Index())];
    if (entry.program)
        return entry;
    const std::string defines = Defines(key);
    const std::string vertex = defines + shaders::kMeshVertex;
    const std::string fragment = defines + shaders::kMeshFragment;
    entry.program = std::make_unique<GlProgram>(fmt::format("mesh {}", key.Index()), vertex.c_str(),
                                                fragment.c_str());
    GlProgram& p = *entry.program;
    entry.at = {p.Location("uModel"),    p.Location("uNormalMatrix"), p.Location("uColor"),
                p.Location("uCutoff"),   p.Location("uWrap"),         p.Location("uUvTransform"),
                p.Location("uWave"),     p.Location("uFog"),          p.Location("uFresnel"),
                p.Location("uFogRange"), p.Location("uCellSize")};
    return entry;
}

bool MeshPrograms::valid() {
    // Between them these take every branch of the sources.
    MeshProgramKey everything{true, true, true, true, true, true, true, 1, true, true};
    MeshProgramKey sunlit{true, false, false, true, false, false, false, 0};
    MeshProgramKey packedSunlit{true, false, false, true, false, true, false, 0};
    return For({}).program->valid() && For(sunlit).program->valid() &&
           For(packedSunlit).program->valid() && For(everything).program->valid();
}

} // namespace platform::gl
