// libFuzzer target: any bytes through the reader and into the saved classes. Whatever the direct
// reader takes, the graph path must take too, into objects that write the same bytes; and a graph
// brought into range decodes into objects whose every stored number lies in its bound.

#include "engine/serialization/GraphAudit.h"
#include "persistence/SavedRanges.h"
#include "serialization/PeerModel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_set>

namespace {

void Require(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

void InRange(std::string_view owner, std::string_view member, double value) {
    const SavedRanges::Bound* bound = SavedRanges::Find(owner, member);
    Require(bound != nullptr);
    Require(!bound->mend ||
            (!std::isnan(value) && value >= bound->lowest && value <= bound->highest));
}

void PositionInRange(const peer::WorldPos& pos) {
    InRange("WorldPos", "x", pos.x);
    InRange("WorldPos", "y", pos.y);
    InRange("WorldPos", "z", pos.z);
}

void FenceLinkInRange(const peer::BlockFence& fence, const peer::BlockFence* target) {
    if (target == nullptr) {
        return;
    }
    double dx = double(fence.pos.x) - target->pos.x, dy = double(fence.pos.y) - target->pos.y,
           dz = double(fence.pos.z) - target->pos.z;
    Require(dx * dx + dy * dy + dz * dz <=
            double(SavedRanges::fenceReach) * SavedRanges::fenceReach);
}

template <class T>
bool Turned(const peer::Block* block) {
    const auto* turned = dynamic_cast<const T*>(block);
    if (turned) {
        InRange("", "yRot", turned->yRot);
    }
    return turned != nullptr;
}

template <class T>
bool Tiled(const peer::Block* block) {
    const auto* tiled = dynamic_cast<const T*>(block);
    if (tiled) {
        InRange("", "startX", tiled->startX);
        InRange("", "startY", tiled->startY);
    }
    return tiled != nullptr;
}

void TurnedOrTiled(const peer::Block* block) {
#define FUZZ_TURNED(Name) || Turned<peer::Name>(block)
#define FUZZ_TILED(Name) || Tiled<peer::Name>(block)
    [[maybe_unused]] bool checked =
        false PEER_ROTATED_BLOCKS(FUZZ_TURNED) PEER_START_TILE_BLOCKS(FUZZ_TILED);
#undef FUZZ_TURNED
#undef FUZZ_TILED
}

// Every block reached from the record, fences' and fires' links included (without recursion).
void BlocksInRange(const peer::Save& save) {
    std::vector<const peer::Block*> work;
    std::unordered_set<const peer::Block*> seen;
    for (const auto& [key, block] : save.blocks) {
        PositionInRange(key);
        work.push_back(block.get());
    }
    while (!work.empty()) {
        const peer::Block* block = work.back();
        work.pop_back();
        if (block == nullptr || !seen.insert(block).second) {
            continue;
        }
        InRange("", "halfVoxSizeX", block->halfVoxSizeX);
        InRange("", "halfVoxSizeY", block->halfVoxSizeY);
        if (const auto* fence = dynamic_cast<const peer::BlockFence*>(block)) {
            InRange("", "fencePanelHeight", fence->fencePanelHeight);
            PositionInRange(fence->pos);
            FenceLinkInRange(*fence, fence->targetFence.get());
            FenceLinkInRange(*fence, fence->previousFence.get());
            work.push_back(fence->targetFence.get());
            work.push_back(fence->previousFence.get());
        } else if (const auto* fire = dynamic_cast<const peer::BlockFire*>(block)) {
            InRange("", "yRot", fire->yRot);
            work.push_back(fire->overrideBlock.get());
        } else if (const auto* stairs = dynamic_cast<const peer::BlockStairs*>(block)) {
            PositionInRange(stairs->pos);
            InRange("", "yRot", stairs->yRot);
            InRange("", "thirdVoxSize", stairs->thirdVoxSize);
        } else if (const auto* roof = dynamic_cast<const peer::BlockHalfRoof*>(block)) {
            PositionInRange(roof->pos);
            InRange("", "yRot", roof->yRot);
            InRange("", "thirdVoxSize", roof->thirdVoxSize);
        } else if (const auto* water = dynamic_cast<const peer::BlockWater*>(block)) {
            InRange("", "waterHeightMod", water->waterHeightMod);
        } else {
            TurnedOrTiled(block);
        }
    }
}

void CreaturesInRange(const peer::Save& save) {
    for (const auto& [key, creature] : save.creatures) {
        PositionInRange(key);
        if (creature) {
            PositionInRange(creature->worldPos);
            // Counted, not mended: the creature manager leaves out a kind it does not know.
            InRange("", "Type", static_cast<double>(creature->Type));
            InRange("", "happiness", creature->happiness);
        }
    }
}

void CheckRanges(engine::nrbf::Graph graph) {
    engine::nrbf::FindLeftOvers(graph, peer::Registry());
    SavedRanges::BringIntoRange(graph);
    // Bringing into range is done in one pass: a second finds nothing more to mend.
    Require(SavedRanges::BringIntoRange(graph).clamped.empty());
    auto mended = engine::nrbf::DecodeGraph<peer::Save>(peer::Registry(), graph);
    if (mended.object) {
        BlocksInRange(*mended.object);
        CreaturesInRange(*mended.object);
        peer::BreakLinks(*mended.object);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::nrbf;
    std::span<const std::uint8_t> bytes(data, size);
    ReadResult read = ReadGraph(bytes);
    if (read.graph) {
        WriteGraph(*read.graph);
        CheckRanges(*read.graph);
        // Brought into range as the reader reads (as the game reads), the same numbers and
        // links come out, with the same report, and a read that stops leaves nothing behind.
        Graph after = *read.graph;
        const SavedRanges::Report expected = SavedRanges::BringIntoRange(after);
        thread_local SavedRanges::RangeCheck check; // one for every input, as the game keeps it
        if (size > 1) {
            ReadGraph(bytes.first(size - 1), {}, {}, &check); // stops, unless bytes trail the end
        }
        ReadResult watched = ReadGraph(bytes, {}, {}, &check);
        Require(watched.graph.has_value());
        const SavedRanges::Report during = check.Finish(*watched.graph);
        Require(watched.graph->values == after.values && during.total == expected.total &&
                during.Describe() == expected.Describe());
    }
    auto loaded = ReadObject<peer::Save>(peer::Registry(), bytes);
    if (loaded.object) {
        WriteObject(peer::Registry(), *loaded.object);
        peer::BreakLinks(*loaded.object);
    }
    std::shared_ptr<peer::Save> direct;
    ObjectReader reader(peer::Registry(), bytes, ReadLimits{});
    if (reader.Run(&direct, typeid(peer::Save), &Codec<std::shared_ptr<peer::Save>>::Assign)) {
        if (!read.graph) {
            __builtin_trap();
        }
        Loaded<peer::Save> graph = DecodeGraph<peer::Save>(peer::Registry(), *read.graph);
        if (!graph.object || WriteObject(peer::Registry(), *graph.object) !=
                                 WriteObject(peer::Registry(), *direct)) {
            __builtin_trap();
        }
        peer::BreakLinks(*graph.object);
        peer::BreakLinks(*direct);
    }
    return 0;
}
