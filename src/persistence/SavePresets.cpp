#include "persistence/SavePresets.h"

#include "blocks/BlockDoor.h"
#include "blocks/BlockFence.h"
#include "blocks/BlockRainbow.h"
#include "blocks/BlockTorch.h"
#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "engine/core/Resources.h"
#include "persistence/Serialization.h"
#include "world/BlockAir.h"
#include "world/Chunk.h"

#include <fmt/format.h>

#include <functional>
#include <memory>

using RuVoxel::Chunk;

namespace {

// The plateau covers the four chunks around the start column (0, 10), x -10 ... 9 and
// z 0 ... 19, where the generated world has shallow sea (floor at 9, water at 10) meeting the
// foot of a hill in the east: an island of grass one step above the water, ringed with a beach.
// Below it, earth down to well under the sea floor; above it, cleared air, so that no generated
// tree stands in the garden.
constexpr int minX = -10, maxX = 9, minZ = 0, maxZ = 19;
constexpr int ground = SavePresets::groundHeight;
constexpr int earthDepth = 6;
constexpr int clearHeight = 10;

using Place = std::function<void(int x, int y, int z, BlockRef block)>;

bool OnBorder(int x, int z) {
    return x == minX + 1 || x == maxX - 1 || z == minZ + 1 || z == maxZ - 1;
}

void Plateau(const Place& place) {
    for (int x = minX; x <= maxX; ++x)
        for (int z = minZ; z <= maxZ; ++z) {
            for (int y = ground - earthDepth; y < ground; ++y)
                place(x, y, z, MakeRef<BlockRockyEarth>());
            bool beach = x == minX || x == maxX || z == minZ || z == maxZ;
            place(x, ground, z,
                  beach ? BlockRef(MakeRef<BlockSand>()) : BlockRef(MakeRef<BlockGrass>()));
            for (int y = ground + 1; y <= ground + clearHeight; ++y)
                place(x, y, z, MakeRef<BlockAir>());
        }
}

// A 5 x 5 cottage north-east of the start, its door on the south wall facing the player who
// lands at the start column.
void House(const Place& place) {
    constexpr int x0 = 3, x1 = 7, z0 = 12, z1 = 16, doorX = 5;
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            place(x, ground, z, MakeRef<BlockWood>());
            bool wall = x == x0 || x == x1 || z == z0 || z == z1;
            bool corner = (x == x0 || x == x1) && (z == z0 || z == z1);
            for (int y = ground + 1; y <= ground + 3 && wall; ++y) {
                bool window = y == ground + 2 && !corner && (x == 5 || z == 14) && z != z0;
                if (corner)
                    place(x, y, z, MakeRef<BlockBark>());
                else if (window)
                    place(x, y, z, MakeRef<BlockGlass>());
                else
                    place(x, y, z, MakeRef<BlockStoneBrick>());
            }
        }
    auto door = MakeRef<BlockDoor>();
    door->yRot = -90;
    place(doorX, ground + 1, z0, door);
    place(doorX, ground + 2, z0, MakeRef<BlockAir>());
    // A stepped roof, then a torch and a crate inside.
    for (int step = 0; step < 3; ++step)
        for (int x = x0 + step; x <= x1 - step; ++x)
            for (int z = z0 + step; z <= z1 - step; ++z)
                place(x, ground + 4 + step, z, MakeRef<BlockRoof>());
    place(4, ground + 1, 15, MakeRef<BlockTorch>());
    place(6, ground + 1, 15, MakeRef<BlockCrate>());
}

// Flower beds along the path, a pond with seaweed, a fence round the garden with a gap to the
// south and a fairy flower by the pond.
void Garden(const Place& place) {
    for (int z = 2; z < 12; ++z)
        place(5, ground, z, MakeRef<BlockSandCobble>());
    std::function<BlockRef()> flowers[] = {
        [] { return BlockRef(MakeRef<BlockDaisy>()); },
        [] { return BlockRef(MakeRef<BlockRose>()); },
        [] { return BlockRef(MakeRef<BlockDaffodil>()); },
        [] { return BlockRef(MakeRef<BlockBluebell>()); },
        [] { return BlockRef(MakeRef<BlockFlower>()); },
    };
    for (int z = 3; z < 11; ++z) {
        place(4, ground + 1, z, flowers[z % 5]());
        place(6, ground + 1, z, flowers[(z + 2) % 5]());
    }
    for (int x = -6; x <= -3; ++x)
        for (int z = 11; z <= 14; ++z) {
            bool edge = x == -6 || x == -3 || z == 11 || z == 14;
            place(x, ground, z,
                  edge ? BlockRef(MakeRef<BlockSand>()) : BlockRef(MakeRef<BlockWater>()));
        }
    place(-4, ground - 1, 12, MakeRef<BlockSand>());
    place(-5, ground - 1, 13, MakeRef<BlockSand>());
    place(-7, ground + 1, 12, MakeRef<BlockFairyFlower>());
    for (int x = minX + 1; x <= maxX - 1; ++x)
        for (int z = minZ + 1; z <= maxZ - 1; ++z)
            if (OnBorder(x, z) && !(z == minZ + 1 && x >= 4 && x <= 6))
                place(x, ground + 1, z, MakeRef<BlockFence>());
}

// The pony's paddock on the west lawn, round the rainbow: a dell one block deep inside a hedge.
// From the lawn the hedge is one block high, low enough to see the pony over; from the dell's
// floor the earth and the hedge make a flush wall two blocks high, which a pony's hop cannot
// clear (it clears the garden's fence) and which gives it no ledge to climb by. The pony trots
// about in it until a child rides it out.
void Paddock(const Place& place) {
    constexpr int x0 = -8, x1 = -2, z0 = 2, z1 = 8;
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            if (x == x0 || x == x1 || z == z0 || z == z1) {
                place(x, ground + 1, z, MakeRef<BlockLeaves>());
                continue;
            }
            place(x, ground, z, MakeRef<BlockAir>());
            place(x, ground - 1, z, MakeRef<BlockGrass>());
        }
    auto rainbow = MakeRef<BlockRainbow>();
    rainbow->yRot = 0;
    place(-5, ground, 5, rainbow);
}

bool InChunk(const WorldPos& origin, int x, int y, int z) {
    return x >= origin.x && x < origin.x + Chunk::chunkSizeX && z >= origin.z &&
           z < origin.z + Chunk::chunkSizeZ && y >= 0 && y < Chunk::chunkSizeY;
}

} // namespace

const std::vector<WorldPos>& SavePresets::ChunkOrigins() {
    static const std::vector<WorldPos> origins = {{-10, 0, 0}, {0, 0, 0}, {-10, 0, 10}, {0, 0, 10}};
    return origins;
}

std::string SavePresets::ChunkPath(const WorldPos& origin) {
    return fmt::format("SaveData/{},{},{}", origin.x, origin.y, origin.z);
}

Save SavePresets::BuildChunk(const WorldPos& origin) {
    // Later placements replace earlier ones in the same cell; the record keeps the first
    // position of each cell, in the order the plateau laid them.
    std::vector<BlockRef> cells(
        static_cast<std::size_t>(Chunk::chunkSizeX * Chunk::chunkSizeY * Chunk::chunkSizeZ));
    std::vector<WorldPos> order;
    Place place = [&](int x, int y, int z, BlockRef block) {
        if (!InChunk(origin, x, y, z))
            return;
        WorldPos local(x - origin.x, y - origin.y, z - origin.z);
        BlockRef& cell = cells[static_cast<std::size_t>(Chunk::Index(local.x, local.y, local.z))];
        if (!cell)
            order.push_back(local);
        cell = std::move(block);
    };
    Plateau(place);
    House(place);
    Garden(place);
    Paddock(place);
    Save save;
    for (const WorldPos& local : order)
        save.blocks.emplace_back(
            local, cells[static_cast<std::size_t>(Chunk::Index(local.x, local.y, local.z))]);
    return save;
}

Save SavePresets::BuildDragons() {
    // Standing on the lawn round the start column, one of each starter kind.
    const WorldPos places[] = {{2, ground + 2, 8}, {-3, ground + 2, 9}, {0, ground + 2, 14}};
    Save save;
    std::vector<std::shared_ptr<Creature>> dragons;
    for (int kind = 0; kind < 3; ++kind) {
        auto dragon = std::make_shared<Dragon>(static_cast<Creature::CreatureType>(kind));
        dragon->worldPos = places[kind];
        dragons.push_back(dragon);
    }
    dragons.push_back(PresetPony());
    save.SaveCreatures(dragons);
    return save;
}

std::shared_ptr<Creature> SavePresets::PresetPony() {
    // Its stored type is not read: a Pony record always takes the pony's template.
    auto pony = std::make_shared<Pony>(Creature::CreatureType::SpyroDragon);
    pony->worldPos = ponyPlace;
    return pony;
}

std::vector<std::string> SavePresets::Paths() {
    std::vector<std::string> paths = {std::string(dragonsPath)};
    for (const WorldPos& origin : ChunkOrigins())
        paths.push_back(ChunkPath(origin));
    return paths;
}

void SavePresets::RegisterMissing() {
    while (RegisterNextMissing()) {
    }
}

bool SavePresets::RegisterNextMissing() {
    using engine::Resources;
    if (!Resources::Load<Bytes>(dragonsPath)) {
        Resources::Register(std::string(dragonsPath),
                            std::make_shared<Bytes>(Serialization::Encode(BuildDragons())));
        return true;
    }
    for (const WorldPos& origin : ChunkOrigins()) {
        std::string path = ChunkPath(origin);
        if (!Resources::Load<Bytes>(path)) {
            Resources::Register(path,
                                std::make_shared<Bytes>(Serialization::Encode(BuildChunk(origin))));
            return true;
        }
    }
    return false;
}
