#include "blocks/BlockFence.h"

#include "blocks/BlockFire.h"
#include "engine/core/GameObject.h"
#include "world/Chunk.h"
#include "world/MeshData.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <unordered_map>

namespace {

constexpr float kLinkDistance = 5.0f;
// Whole cells a link can span along x or z: anything farther is 5 or more away.
constexpr int kLinkReach = 4;

glm::vec3 ToVector(const WorldPos& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

float Distance(const WorldPos& a, const WorldPos& b) {
    return glm::distance(ToVector(a), ToVector(b));
}

// The post standing at a world position of a loaded chunk: the block there, or the post a fire
// there covers.
BlockFence* LivePostAt(World& world, const WorldPos& at) {
    BlockRef block = world.GetBlock(at);
    if (auto* fire = dynamic_cast<BlockFire*>(block.get()))
        block = fire->overrideBlock;
    return dynamic_cast<BlockFence*>(block.get());
}

} // namespace

// The class-wide list, with the indexes that keep linking and forgetting local: the listed post
// at each position (links reach 4 cells, so a search looks at 81 positions, not every post), and
// per unloaded chunk the posts whose target lies in it.
struct FenceRegistry {
    std::vector<BlockFence::FenceRef> posts;
    std::unordered_map<WorldPos, BlockFence*, WorldPosHash> at;
    std::unordered_map<WorldPos, std::vector<BlockFence*>, WorldPosHash> waiting;
    std::uint64_t joined = 0;

    BlockFence* PostAt(const WorldPos& position) const {
        auto found = at.find(position);
        return found == at.end() ? nullptr : found->second;
    }

    // Every listed post on the level of `centre` within link reach of it, `centre` included.
    template <typename Visit>
    void ForEachNear(const WorldPos& centre, Visit visit) const {
        for (int dx = -kLinkReach; dx <= kLinkReach; ++dx)
            for (int dz = -kLinkReach; dz <= kLinkReach; ++dz)
                if (BlockFence* post = PostAt({centre.x + dx, centre.y, centre.z + dz}))
                    visit(*post);
    }

    void Clear() {
        std::vector<BlockFence::FenceRef> dropped;
        dropped.swap(posts);
        at.clear();
        waiting.clear();
        for (const auto& post : dropped) {
            post->listed_ = false;
            post->waiting_ = false;
            post->Unlink();
        }
    }
    ~FenceRegistry() { Clear(); }
};

namespace {

FenceRegistry& Registry() {
    static FenceRegistry registry;
    return registry;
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
    return Registry().posts;
}
void BlockFence::ClearFences() {
    Registry().Clear();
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
    // A chunk being unloaded has already let its posts go.
    if (chunk && !chunk->gameObject().destroyPending()) {
        if (!listed_)
            JoinList(*chunk, x, y, z);
        if (!targetFence) {
            if (BlockFence* found = FindTarget()) {
                targetFence = found;
                // The target redraws without a panel back to us: it finds us taken.
                found->Redraw();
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
    FenceRegistry& registry = Registry();
    chunk_ = &chunk;
    pos = {chunk.worldPos.x + x, chunk.worldPos.y + y, chunk.worldPos.z + z};
    // A post still listed here was overwritten without being told (a plain write); it is gone.
    if (BlockFence* stale = registry.PostAt(pos))
        stale->LeaveList();
    registry.posts.emplace_back(this);
    registry.at[pos] = this;
    listed_ = true;
    joinOrder_ = ++registry.joined;
    if (targetFence)
        ResolveTarget();
}

void BlockFence::LeaveList() {
    if (!listed_)
        return;
    FenceRef self(this); // the list may hold the last reference
    Unindex();
    std::erase(Registry().posts, self);
}

void BlockFence::Unindex() {
    FenceRegistry& registry = Registry();
    StopWaiting();
    auto found = registry.at.find(pos);
    if (found != registry.at.end() && found->second == this)
        registry.at.erase(found);
    listed_ = false;
}

bool BlockFence::InLinkRange(const WorldPos& other) const {
    return other.y == pos.y && other != pos && Distance(pos, other) < kLinkDistance;
}

bool BlockFence::ResolveTarget() {
    RuVoxel::Chunk* chunk = chunk_.get();
    World* world = chunk ? chunk->world : nullptr;
    if (!world)
        return false;
    const WorldPos target = targetFence->pos;
    // Only a damaged file links posts that could never have linked.
    if (!InLinkRange(target)) {
        targetFence.reset();
        return true;
    }
    if (!world->GetChunk(target.x, target.y, target.z)) {
        WaitFor(World::ChunkOrigin(target.x, target.y, target.z));
        return false;
    }
    BlockFence* live = LivePostAt(*world, target);
    if (live)
        targetFence = live;
    else
        targetFence.reset();
    return !live;
}

void BlockFence::WaitFor(const WorldPos& chunkOrigin) {
    StopWaiting();
    Registry().waiting[chunkOrigin].push_back(this);
    waiting_ = true;
    waitingOn_ = chunkOrigin;
}

void BlockFence::StopWaiting() {
    if (!waiting_)
        return;
    waiting_ = false;
    auto& waiting = Registry().waiting;
    auto found = waiting.find(waitingOn_);
    if (found == waiting.end())
        return;
    std::erase(found->second, this);
    if (found->second.empty())
        waiting.erase(found);
}

void BlockFence::Unlink() {
    targetFence.reset();
    previousFence.reset();
}

void BlockFence::ChunkLoaded(RuVoxel::Chunk& chunk) {
    auto& waiting = Registry().waiting;
    auto found = waiting.find(chunk.worldPos);
    if (found == waiting.end())
        return;
    std::vector<BlockFence*> posts = std::move(found->second);
    waiting.erase(found);
    for (BlockFence* post : posts) {
        post->waiting_ = false;
        if (post->listed_ && post->targetFence && post->ResolveTarget())
            post->Redraw();
    }
}

void BlockFence::ChunkUnloaded(RuVoxel::Chunk& chunk) {
    FenceRegistry& registry = Registry();
    for (const FenceRef& post : registry.posts) {
        const BlockFence* target = post->targetFence.get();
        if (post->chunk_.get() != &chunk && target &&
            World::ChunkOrigin(target->pos.x, target->pos.y, target->pos.z) == chunk.worldPos)
            post->WaitFor(chunk.worldPos);
    }
    std::vector<FenceRef> leaving;
    std::erase_if(registry.posts, [&](const FenceRef& post) {
        if (post->chunk_.get() != &chunk)
            return false;
        leaving.push_back(post);
        return true;
    });
    for (const FenceRef& post : leaving) {
        post->Unindex();
        // Saved already; links of posts no longer shown could only keep rings of them alive.
        post->Unlink();
    }
}

bool BlockFence::Accepts(const BlockFence& candidate) const {
    if (candidate.pos.y != pos.y)
        return false;
    const BlockFence* theirs = candidate.targetFence.get();
    return theirs != this && !(theirs && theirs->pos == pos);
}

// The nearest acceptable post closer than the link distance; of equally near ones the one that
// joined first wins.
BlockFence* BlockFence::FindTarget() const {
    BlockFence* best = nullptr;
    float bestDistance = kLinkDistance;
    Registry().ForEachNear(pos, [&](BlockFence& other) {
        if (&other == this || other.pos == pos || !Accepts(other))
            return;
        float d = Distance(pos, other.pos);
        if (d < bestDistance ||
            (best && d == bestDistance && other.joinOrder_ < best->joinOrder_)) {
            best = &other;
            bestDistance = d;
        }
    });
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

void BlockFence::Redraw() const {
    if (RuVoxel::Chunk* chunk = chunk_.get())
        chunk->updateFromUser = true;
}

void BlockFence::OnDestroy() {
    FenceRef self(this);
    // Forgotten by position: a post may target a copy of this one read from its own file.
    Registry().ForEachNear(pos, [&](BlockFence& other) {
        if (&other != this && other.targetFence && other.targetFence->pos == pos) {
            other.targetFence.reset();
            other.Redraw();
        }
    });
    LeaveList();
}
