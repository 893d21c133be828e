#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <map>
#include <tuple>
#include <vector>

// A tiny stand-in for the world's meshing, enough to lay out blocks for the render demo: cubes
// (six cells of an atlas row), crossed plant quads and water surfaces, in the same vertex order
// and atlas placement the block kinds use.
namespace app::demos {

enum class DemoShape { Cube, Plant, Water };

struct DemoBlock {
    DemoShape shape = DemoShape::Cube;
    glm::ivec2 firstCell{0, 0}; // for plants: the side cell
    bool transparent = false;   // drawn in the blended mesh; hides no neighbour
};

class DemoBlocks {
public:
    void Set(glm::ivec3 at, DemoBlock block) { blocks_[{at.x, at.y, at.z}] = block; }

    // Fills the four meshes as a chunk would: solid, blended (glass, gems), cut-out, water.
    void Build(engine::Mesh& solid, engine::Mesh& blended, engine::Mesh& cutout,
               engine::Mesh& water) const;

private:
    struct Lists {
        std::vector<glm::vec3> vertices;
        std::vector<std::int32_t> triangles;
        std::vector<glm::vec2> uv;
        void Quad(const glm::vec3 (&corners)[4], glm::ivec2 cell);
        void Apply(engine::Mesh& mesh) const;
    };
    const DemoBlock* At(int x, int y, int z) const;
    bool Hides(int x, int y, int z) const;
    void Cube(Lists& out, glm::ivec3 p, const DemoBlock& block) const;
    static void Plant(Lists& out, glm::ivec3 p, const DemoBlock& block);
    static void WaterTop(Lists& out, glm::ivec3 p, const DemoBlock& block);

    std::map<std::tuple<int, int, int>, DemoBlock> blocks_;
};

} // namespace app::demos
