#pragma once

#include <glm/vec3.hpp>

class MeshData;
namespace engine {
class Mesh;
}

// Writes the render lists of `data` into `mesh` the way a chunk draws them, with fewer vertices
// for the driver to shade:
// - neighbouring unit faces that lie in one plane, face one way and show one atlas cell the same
//   way round become one larger face (at most 64 cells a side), whose corners' places in the
//   cell run past 1, so that a material with `cellUvs` shows the cell once on each cell of it;
// - the mesh is packed (PackedMesh);
// - the faces are grouped by the axis direction they face, one facing range each, and faces of
//   any other direction last, so the renderer can leave out the directions turned away.
struct MergeOptions {
    // The most cells a joined face covers along each side (1: faces stay as they are, but are
    // still grouped and cell-coded).
    int largestJoin = 64;
    // The chunk's size in blocks (0 along an axis: not known). A joined face that meets its
    // neighbours part way along an edge gets a corner there too, since the rasteriser rounds
    // such a joint apart now and then and lets a pixel of what lies behind show through; on the
    // chunk's sides, where the next chunk's faces may have corners anywhere, every block.
    glm::ivec3 chunkSize{0};
};

// Faces carrying vertex colours are kept as they are. The collision lists are not read.
void WriteMergedRenderMesh(const MeshData& data, engine::Mesh& mesh, const MergeOptions& options);
