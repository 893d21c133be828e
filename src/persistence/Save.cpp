#include "persistence/Save.h"

#include "blocks/BlockFence.h"
#include "blocks/BlockFire.h"
#include "world/BlockAir.h"
#include "world/Chunk.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <unordered_map>
#include <vector>

using RuVoxel::Chunk;

namespace {

// One counted link a stored block holds: to a fence or to any block.
struct Link {
    Ref<BlockFence>* fence = nullptr;
    BlockRef* block = nullptr;

    Block* get() const { return fence ? fence->get() : block->get(); }
    void reset() const { fence ? fence->reset() : block->reset(); }
};

// At most two per block; kept in place, since a read record may hold a million blocks.
struct Links {
    std::array<Link, 2> links{};
    std::size_t count = 0;
};

// By exact class, as neither class has subclasses: a cast that searches the class tree, done
// for every block of a read, cost more than the rest of this pass.
Links LinksOf(Block& block) {
    const std::type_info* type = &typeid(block);
    if (type == &typeid(BlockFence)) {
        auto& fence = static_cast<BlockFence&>(block);
        return {{{{&fence.targetFence, nullptr}, {&fence.previousFence, nullptr}}}, 2};
    }
    if (type == &typeid(BlockFire))
        return {{{{nullptr, &static_cast<BlockFire&>(block).overrideBlock}}}, 1};
    return {};
}

} // namespace

Save::Save(const Chunk& chunk) {
    for (int x = 0; x < Chunk::chunkSizeX; ++x)
        for (int y = 0; y < Chunk::chunkSizeY; ++y)
            for (int z = 0; z < Chunk::chunkSizeZ; ++z) {
                const BlockRef& block =
                    chunk.blocks[static_cast<std::size_t>(Chunk::Index(x, y, z))];
                if (!block || !block->changed)
                    continue;
                blocks.emplace_back(WorldPos(x, y, z),
                                    block->isFire ? BlockRef(MakeRef<BlockAir>()) : block);
            }
}

void Save::SaveCreatures(const std::vector<std::shared_ptr<Creature>>& list) {
    for (const auto& creature : list) {
        if (!creature)
            continue;
        bool taken = std::any_of(creatures.begin(), creatures.end(), [&](const auto& entry) {
            return entry.first == creature->worldPos;
        });
        if (!taken)
            creatures.emplace_back(creature->worldPos, creature);
    }
}

void Save::CutRings() {
    // Depth-first over the links, without recursion (a stored chain can be long); a link to a
    // block still on the path closes a ring and is cut. Only blocks with links of their own can
    // be on a path, so only they are marked: most blocks of a file have none.
    enum class Mark { OnPath, Done };
    std::unordered_map<Block*, Mark> marks;
    struct Frame {
        Block* block;
        Links links;
        std::size_t next = 0;
    };
    std::vector<Frame> path;
    for (auto& [key, root] : blocks) {
        if (!root)
            continue;
        Links rootLinks = LinksOf(*root);
        if (rootLinks.count == 0 || !marks.try_emplace(root.get(), Mark::OnPath).second)
            continue;
        path.push_back({root.get(), rootLinks});
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.next == top.links.count) {
                marks[top.block] = Mark::Done;
                path.pop_back();
                continue;
            }
            Link link = top.links.links[top.next++];
            Block* target = link.get();
            if (!target)
                continue;
            Links links = LinksOf(*target);
            if (links.count == 0)
                continue;
            auto [found, added] = marks.try_emplace(target, Mark::OnPath);
            if (added)
                path.push_back({target, links});
            else if (found->second == Mark::OnPath)
                link.reset();
        }
    }
}
