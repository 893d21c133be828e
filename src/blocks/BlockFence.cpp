#include "blocks/BlockFence.h"

#include "world/Chunk.h"
#include "world/MeshData.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

namespace {

constexpr float kLinkDistance = 5.0f;

// Unlinks before it lets go, since posts that target each other in a ring would otherwise keep
// one another alive past the end of the program.
struct FenceList {
    std::vector<BlockFence::FenceRef> posts;

    void Clear() {
        std::vector<BlockFence::FenceRef> dropped;
        dropped.swap(posts);
        for (const auto& post : dropped) {
            post->targetFence.reset();
            post->previousFence.reset();
        }
    }
    ~FenceList() { Clear(); }
};

FenceList& List() {
    static FenceList list;
    return list;
}

glm::vec3 ToVector(const WorldPos& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

} // namespace

BlockFence::BlockFence() {
    halfVoxSizeX = 0.1f;
}

bool BlockFence::IsTransparent() {
    return true;
}
bool BlockFence::IsSolid(Direction) {
    return false;
}
bool BlockFence::IsFlammable() {
    return true;
}

Tile BlockFence::TexturePosition(Direction direction) {
    return direction == Direction::west ? Tile{2, 14} : Tile{4, 14};
}

const std::vector<BlockFence::FenceRef>& BlockFence::Fences() {
    return List().posts;
}
void BlockFence::ClearFences() {
    List().Clear();
}

MeshData* BlockFence::BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    meshData->useRenderDataForCol = true;
    meshData = Block::FaceDataUp(chunk, x, y, z, meshData);
    meshData = Block::FaceDataDown(chunk, x, y, z, meshData);
    meshData = Block::FaceDataNorth(chunk, x, y, z, meshData);
    meshData = Block::FaceDataEast(chunk, x, y, z, meshData);
    meshData = Block::FaceDataSouth(chunk, x, y, z, meshData);
    return FaceDataWest(chunk, x, y, z, meshData);
}

MeshData* BlockFence::FaceDataWest(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    if (chunk) {
        if (!listed_)
            JoinList(*chunk, x, y, z);
        if (!targetFence) {
            if (BlockFence* found = FindTarget()) {
                targetFence = found;
                // The target redraws without a panel back to us: it finds us taken.
                if (RuVoxel::Chunk* targetChunk = found->chunk_.get())
                    targetChunk->updateFromUser = true;
            }
        }
        if (targetFence)
            meshData = AppendPanel(*chunk, x, y, z, meshData);
    }
    glm::vec3 c = Centre(x, y, z);
    float h = halfVoxSizeX, v = halfVoxSizeY;
    return AppendQuad(Direction::up,
                      {{{c.x - h, c.y - v, c.z + h},
                        {c.x - h, c.y + v, c.z + h},
                        {c.x - h, c.y + v, c.z - h},
                        {c.x - h, c.y - v, c.z - h}}},
                      meshData);
}

void BlockFence::JoinList(RuVoxel::Chunk& chunk, int x, int y, int z) {
    chunk_ = &chunk;
    pos = {chunk.worldPos.x + x, chunk.worldPos.y + y, chunk.worldPos.z + z};
    List().posts.emplace_back(this);
    listed_ = true;
}

bool BlockFence::Accepts(const BlockFence& candidate) const {
    if (candidate.pos.y != pos.y)
        return false;
    const BlockFence* theirs = candidate.targetFence.get();
    return theirs != this && !(theirs && theirs->pos == pos);
}

// The nearest acceptable post closer than the link distance; the first found wins a tie.
BlockFence* BlockFence::FindTarget() const {
    BlockFence* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const FenceRef& other : List().posts) {
        if (other.get() == this || other->pos == pos)
            continue;
        float d = glm::distance(ToVector(pos), ToVector(other->pos));
        if (d < kLinkDistance && Accepts(*other) && d < bestDistance) {
            best = other.get();
            bestDistance = d;
        }
    }
    return best;
}

// Two quads, one per side, from the target's centre line to this post, 0.8 high.
MeshData* BlockFence::AppendPanel(RuVoxel::Chunk& chunk, int x, int y, int z, MeshData* meshData) {
    glm::vec3 t = ToVector(targetFence->pos) - ToVector(chunk.worldPos);
    glm::vec3 c = Centre(x, y, z);
    float h = halfVoxSizeX, half = halfVoxSizeY - fencePanelHeight;
    std::array<glm::vec3, 4> front = {{{t.x, c.y - half, t.z},
                                       {t.x, c.y + half, t.z},
                                       {c.x - h / 2.0f, c.y + half, c.z - h},
                                       {c.x - h / 2.0f, c.y - half, c.z - h}}};
    meshData = AppendQuad(Direction::west, front, meshData);
    return AppendQuad(Direction::west, {{front[3], front[2], front[1], front[0]}}, meshData);
}

void BlockFence::OnDestroy() {
    // The list may hold the last reference to this post.
    FenceRef self(this);
    auto& posts = List().posts;
    for (const FenceRef& other : posts)
        if (other->targetFence.get() == this)
            other->targetFence.reset();
    posts.erase(std::remove(posts.begin(), posts.end(), self), posts.end());
}
