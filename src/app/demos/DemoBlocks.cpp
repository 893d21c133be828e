/*
 * Turns a sparse map of blocks into four meshes. Build walks the map and sends each block by its
 * shape to a helper that appends quads to one of four local lists, and Apply then replaces a
 * mesh's contents with its list. Cubes drop the faces their neighbours hide, water checks only the
 * cell above, and plants ignore what is around them. A block is centred on its integer cell and
 * reaches half a unit each way.
 */
#include "app/demos/DemoBlocks.h"

#include "engine/render/atlas/AtlasLayout.h"

namespace app::demos {

void DemoBlocks::Lists::Quad(const glm::vec3 (&corners)[4], glm::ivec2 cell) {
    // Taken before the corners are added, so the indices point at this quad: the second quad has n
    // = 4 and gives 4, 5, 6 and 4, 6, 7. Quads share no vertices, which keeps `uv` parallel to
    // `vertices` and the faces flat-shaded.
    auto n = static_cast<std::int32_t>(vertices.size());
    for (const auto& c : corners)
        vertices.push_back(c);
    for (std::int32_t i : {0, 1, 2, 0, 2, 3})
        triangles.push_back(n + i);
    auto r = engine::atlas::CellUV(cell.x, cell.y);
    // Vertex order of every face: (right, bottom) (right, top) (left, top) (left, bottom).
    uv.insert(uv.end(),
              {{r.max.x, r.min.y}, {r.max.x, r.max.y}, {r.min.x, r.max.y}, {r.min.x, r.min.y}});
}

void DemoBlocks::Lists::Apply(engine::Mesh& mesh) const {
    mesh.Clear();
    mesh.SetVertices(vertices);
    mesh.SetTriangles(triangles);
    mesh.SetUVs(uv);
    // Comes last because normals are worked out from the vertices and triangles.
    mesh.RecalculateNormals();
}

const DemoBlock* DemoBlocks::At(int x, int y, int z) const {
    auto it = blocks_.find({x, y, z});
    return it == blocks_.end() ? nullptr : &it->second;
}

bool DemoBlocks::Hides(int x, int y, int z) const {
    const DemoBlock* b = At(x, y, z);
    // An empty cell hides nothing, so the outer faces of the layout are drawn. Two glass cubes
    // side by side both keep the faces between them.
    return b != nullptr && b->shape == DemoShape::Cube && !b->transparent;
}

void DemoBlocks::Cube(Lists& out, glm::ivec3 p, const DemoBlock& block) const {
    glm::vec3 c(p);
    const float h = 0.5f;
    // The faces below take the cells of the atlas row in the order top, bottom, +z, +x, -z, -x.
    // With firstCell {0, 8} the +x face uses {3, 8}.
    auto cell = [&block](int face) {
        return block.firstCell + glm::ivec2(face, 0);
    };
    if (!Hides(p.x, p.y + 1, p.z))
        out.Quad({c + glm::vec3(-h, h, h), c + glm::vec3(h, h, h), c + glm::vec3(h, h, -h),
                  c + glm::vec3(-h, h, -h)},
                 cell(0));
    if (!Hides(p.x, p.y - 1, p.z))
        out.Quad({c + glm::vec3(-h, -h, -h), c + glm::vec3(h, -h, -h), c + glm::vec3(h, -h, h),
                  c + glm::vec3(-h, -h, h)},
                 cell(1));
    if (!Hides(p.x, p.y, p.z + 1))
        out.Quad({c + glm::vec3(h, -h, h), c + glm::vec3(h, h, h), c + glm::vec3(-h, h, h),
                  c + glm::vec3(-h, -h, h)},
                 cell(2));
    if (!Hides(p.x + 1, p.y, p.z))
        out.Quad({c + glm::vec3(h, -h, -h), c + glm::vec3(h, h, -h), c + glm::vec3(h, h, h),
                  c + glm::vec3(h, -h, h)},
                 cell(3));
    if (!Hides(p.x, p.y, p.z - 1))
        out.Quad({c + glm::vec3(-h, -h, -h), c + glm::vec3(-h, h, -h), c + glm::vec3(h, h, -h),
                  c + glm::vec3(h, -h, -h)},
                 cell(4));
    if (!Hides(p.x - 1, p.y, p.z))
        out.Quad({c + glm::vec3(-h, -h, h), c + glm::vec3(-h, h, h), c + glm::vec3(-h, h, -h),
                  c + glm::vec3(-h, -h, -h)},
                 cell(5));
}

// Two crossed planes, each written twice with opposite winding, so both sides show where back
// faces are culled.
void DemoBlocks::Plant(Lists& out, glm::ivec3 p, const DemoBlock& block) {
    glm::vec3 c(p);
    const float h = 0.5f;
    out.Quad({c + glm::vec3(h, -h, 0), c + glm::vec3(h, h, 0), c + glm::vec3(-h, h, 0),
              c + glm::vec3(-h, -h, 0)},
             block.firstCell);
    out.Quad({c + glm::vec3(0, -h, -h), c + glm::vec3(0, h, -h), c + glm::vec3(0, h, h),
              c + glm::vec3(0, -h, h)},
             block.firstCell);
    out.Quad({c + glm::vec3(-h, -h, 0), c + glm::vec3(-h, h, 0), c + glm::vec3(h, h, 0),
              c + glm::vec3(h, -h, 0)},
             block.firstCell);
    out.Quad({c + glm::vec3(0, -h, h), c + glm::vec3(0, h, h), c + glm::vec3(0, h, -h),
              c + glm::vec3(0, -h, -h)},
             block.firstCell);
}

void DemoBlocks::WaterTop(Lists& out, glm::ivec3 p, const DemoBlock& block) {
    glm::vec3 c(p);
    // The surface lies 0.2 below a cube's top: water at y 1 is drawn at 1.3, beside grass that
    // ends at 1.5.
    const float h = 0.5f, top = 0.5f - 0.2f;
    out.Quad({c + glm::vec3(-h, top, h), c + glm::vec3(h, top, h), c + glm::vec3(h, top, -h),
              c + glm::vec3(-h, top, -h)},
             block.firstCell);
}

void DemoBlocks::Build(engine::Mesh& solid, engine::Mesh& blended, engine::Mesh& cutout,
                       engine::Mesh& water) const {
    Lists s, b, c, w;
    for (const auto& [key, block] : blocks_) {
        glm::ivec3 p(std::get<0>(key), std::get<1>(key), std::get<2>(key));
        switch (block.shape) {
        case DemoShape::Cube:
            Cube(block.transparent ? b : s, p, block);
            break;
        case DemoShape::Plant:
            Plant(c, p, block);
            break;
        case DemoShape::Water:
            // Whatever block is above, water or not, suppresses the surface, so a deep pool gets
            // one sheet at its top.
            if (At(p.x, p.y + 1, p.z) == nullptr)
                WaterTop(w, p, block);
            break;
        }
    }
    // Each mesh is written even when its list is empty, which clears what it held before.
    s.Apply(solid);
    b.Apply(blended);
    c.Apply(cutout);
    w.Apply(water);
}

} // namespace app::demos
