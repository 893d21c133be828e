#pragma once

#include "engine/core/Object.h"
#include "world/Block.h"
#include "world/WorldPos.h"

#include <vector>

// A fence post, 0.2 wide and 1 high, that links itself with a panel to the nearest other post
// on its level within 5 blocks. Posts join one class-wide list when first meshed; a post meshed
// later links to an earlier one, and the earlier one then finds it already taken.
//
// Lifetimes: the list holds its posts, so a listed post outlives its chunk (streaming unloads
// chunks without telling their blocks) and a `targetFence` always points at a live post. A
// post leaves the list only through its own OnDestroy, which also makes every post that targets
// it forget it. The remembered chunk is held weakly and reads as null once the chunk is gone.
class BlockFence : public Block {
public:
    using FenceRef = Ref<BlockFence>;

    BlockFence();

    // Stored with the block.
    FenceRef targetFence;
    FenceRef previousFence; // stored, never set
    WorldPos pos;           // world position, set on first meshing
    float fencePanelHeight = 0.1f;

    bool IsTransparent() override;
    bool IsSolid(Direction direction) override;
    bool IsFlammable() override;
    Tile TexturePosition(Direction direction) override;
    MeshData* BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    // Joins the list, finds a target, draws the panel to it, then the post's own west side.
    MeshData* FaceDataWest(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    void OnDestroy() override;

    bool joinedList() const { return listed_; }
    RuVoxel::Chunk* chunk() const { return chunk_.get(); }

    // Every post meshed and not yet destroyed, in joining order.
    static const std::vector<FenceRef>& Fences();
    // Empties the list (a new world, tests), unlinking the listed posts first so that no
    // chain of targets keeps itself alive.
    static void ClearFences();

private:
    void JoinList(RuVoxel::Chunk& chunk, int x, int y, int z);
    BlockFence* FindTarget() const;
    bool Accepts(const BlockFence& candidate) const;
    MeshData* AppendPanel(RuVoxel::Chunk& chunk, int x, int y, int z, MeshData* meshData);

    engine::Weak<RuVoxel::Chunk> chunk_;
    bool listed_ = false;
};
