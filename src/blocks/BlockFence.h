#pragma once

#include "engine/core/Object.h"
#include "world/Block.h"
#include "world/WorldPos.h"

#include <cstdint>
#include <vector>

// A fence post, 0.2 wide and 1 high, that links itself with a panel to the nearest other post
// on its level within 5 blocks. Posts join one class-wide list when first meshed; a post meshed
// later links to an earlier one, and the earlier one then finds it already taken.
//
// Links are kept by position. A stored `targetFence` read from a file is a copy of the post that
// stood there, so it is resolved to the live post at that position as soon as the chunk holding
// the position is loaded: at once if it is, else when it comes (a link never dies of waiting),
// and a position that then holds no post drops the link. A destroyed post is forgotten by every
// post that targets its position, and those redraw. The list holds only posts of loaded chunks:
// a chunk that unloads takes its posts out, and posts elsewhere that target them wait for the
// chunk to come back. The remembered chunk is held weakly and reads as null once it is gone.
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

    // Every listed post, in joining order.
    static const std::vector<FenceRef>& Fences();
    // Empties the list (a world scene starting or ending, tests), unlinking the listed posts
    // first so that no ring of targets keeps itself alive.
    static void ClearFences();
    // The world has loaded the chunk: links waiting for a post in it are resolved.
    static void ChunkLoaded(RuVoxel::Chunk& chunk);
    // The world is about to unload the chunk (its blocks are saved): its posts leave the list,
    // and links to them from other chunks wait for it to come back.
    static void ChunkUnloaded(RuVoxel::Chunk& chunk);

private:
    friend struct FenceRegistry;

    void JoinList(RuVoxel::Chunk& chunk, int x, int y, int z);
    void LeaveList();
    // Out of the indexes; the caller takes it off the list.
    void Unindex();
    // Points `targetFence` at the live post of its position, waits for its chunk, or drops it.
    // True when the link was dropped.
    bool ResolveTarget();
    void WaitFor(const WorldPos& chunkOrigin);
    void StopWaiting();
    void Unlink();
    BlockFence* FindTarget() const;
    bool Accepts(const BlockFence& candidate) const;
    bool InLinkRange(const WorldPos& other) const;
    MeshData* AppendPanel(RuVoxel::Chunk& chunk, int x, int y, int z, MeshData* meshData);
    // Marks the post's chunk for an immediate rebuild, when it is loaded.
    void Redraw() const;

    engine::Weak<RuVoxel::Chunk> chunk_;
    bool listed_ = false;
    bool waiting_ = false;
    WorldPos waitingOn_; // the unloaded chunk holding the target, while waiting
    std::uint64_t joinOrder_ = 0;
};
