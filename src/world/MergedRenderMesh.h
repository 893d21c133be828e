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
    // A larger face may meet its neighbours part way along an edge, where the rasteriser may
    // round the joint apart and let a pixel of what lies behind show through. Set, every grid
    // face reaches a hair past its edges so that neighbours overlap instead; for opaque and
    // cut-out surfaces only, since blended ones would show the overlap twice.
    bool overlapEdges = false;
    // Where a joined face meets a neighbour's corner part way along its edge (a face of its
    // plane, or one across the edge), the rasteriser may round the neighbour's edge off the
    // joined one's and leave a pixel undrawn. Set, a joined face takes a corner of its own at
    // each such point (and at every grid point of an edge where the next chunk's faces may meet
    // it) and is drawn as triangles over them. Ignored with `overlapEdges`.
    bool seamless = false;
    // The chunk's size in blocks, whose sides the next chunks' faces meet: every grid point of a
    // joined face's edge on a side, or of every edge of a face in one, is a corner. Unknown (0),
    // the bounds of each plane's faces stand for the sides.
    glm::ivec3 chunkSize{0};
};

// A face joins others only where it has one tint at all four corners and none of them moves with
// a wave (MeshData::waves); the tint must match too. The collision lists are not read.
void WriteMergedRenderMesh(const MeshData& data, engine::Mesh& mesh, const MergeOptions& options);
