#pragma once

#include "world/BlockRef.h"
#include "world/Direction.h"
#include "world/SlotPool.h"
#include "world/Tile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace RuVoxel {
class Chunk;
}
class MeshData;

// The base of every block kind: the plain unit cube. A block answers questions about itself,
// names the atlas cell of each face and appends its own geometry when its chunk is meshed.
// Blocks are never copied. A cell that has been written holds its own block object (`changed`
// is per block); unchanged generated cells of a kind that keeps nothing per cell share one
// instance (see SharedBlock), so a block's identity does not name its cell. They are created
// with new and owned through BlockRef.
class Block {
public:
    static constexpr float tileSizeX = 1.0f / 60.0f;
    static constexpr float tileSizeY = 1.0f / 60.0f;
    static constexpr int tilesInTextureY = 59;

    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    virtual ~Block() = default;

    // Blocks live in pooled slots (see SlotPool): a world makes and frees them by the thousand.
    static void* operator new(std::size_t bytes) { return BlockRoom::Take(bytes); }
    static void operator delete(void* room, std::size_t bytes) noexcept {
        BlockRoom::Give(room, bytes);
    }

    // Stored with the block in saved worlds.
    bool changed = true; // differs from the generated terrain, so it is saved
    bool isFire = false; // a burning block; saved as air
    float halfVoxSizeX = 0.5f;
    float halfVoxSizeY = 0.5f;

    virtual bool IsWater();
    virtual bool IsTransparent();
    virtual bool ShouldCollide();
    // Plants: any placed block replaces them.
    virtual bool IsGrass();
    virtual bool IsFlammable();
    // A generated tree's trunk or leaves (bark, leaves): caves dig round them.
    virtual bool IsTreePart();

    // Each face appends one quad at the chunk-local position and returns the mesh data the caller
    // keeps using.
    virtual MeshData* FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData);
    virtual MeshData* FaceDataDown(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData);
    virtual MeshData* FaceDataNorth(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData);
    virtual MeshData* FaceDataEast(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData);
    virtual MeshData* FaceDataSouth(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData);
    virtual MeshData* FaceDataWest(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData);
    // All visible faces, culled against the neighbours.
    virtual MeshData* BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData);
    virtual std::array<glm::vec2, 4> FaceUVs(Direction direction);
    // Whether the block fully covers its side, so the neighbour there may skip its face.
    virtual bool IsSolid(Direction direction);
    virtual Tile TexturePosition(Direction direction);
    // Kinds that spawned scene objects remove them here.
    virtual void OnDestroy();

protected:
    // One face: four vertices, the quad triangles, then the UVs of `direction` in vertex order.
    MeshData* AppendQuad(Direction direction, const std::array<glm::vec3, 4>& corners,
                         MeshData* meshData);
    static glm::vec3 Centre(int x, int y, int z) {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    // The six tests of the cube culling without the rule for the bottom layer; kinds that carry
    // a model in an otherwise empty cell use it.
    MeshData* CulledFaces(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData);

public:
    // Reference counting, for Ref only.
    void RetainRef() { ++refs_; }
    void ReleaseRef() {
        if (--refs_ == 0)
            Dispose(this);
    }

private:
    // Deletes the block, and any block its destruction lets go of, one after another rather
    // than nested: a stored chain of fences or fires may be a million links long.
    static void Dispose(Block* block);

    std::uint32_t refs_ = 0;
};

using BlockRef = Ref<Block>;

// The atlas cell of face `direction` for a cube kind whose six cells start at `first`: up, down,
// north, east, south, west run along the row.
Tile CubeCell(Tile first, Direction direction);

// True when the neighbour exists and covers its side facing us.
bool HidesFace(const BlockRef& neighbour, Direction sideOfNeighbour);
