#include "generation/TerrainGen.h"

#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "generation/RuWorm.h"
#include "generation/TemplateVoxels.h"
#include "world/BlockAir.h"
#include "world/Chunk.h"
#include "world/SharedBlock.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

using RuVoxel::Chunk;

namespace {

// The shared unchanged block of kind T goes into local cell (x, y, z) when `replace` is set or
// the cell is empty. This is the generator's inner loop: it allocates nothing.
template <typename T>
void Put(Chunk& chunk, int x, int y, int z, bool replace) {
    if (!replace && chunk.Peek(x, y, z))
        return;
    chunk.SetBlock(x, y, z, SharedBlock<T>(), false);
}

// The engine's gradient noise keeps most values near the middle of 0..1. The layers that shape
// the land read it as it is, so that lava plateaus stay the exception and slopes stay gentle
// enough to walk. The layers that only place things read it with its contrast doubled about 0.5
// (clamped to 0..1): their thresholds (plants below 0.2 of the feature noise, trees where a fine
// noise falls to 0.1) expect values that reach the ends of 0..1, and without the stretch hardly a
// tree would grow.
constexpr float kPlacementContrast = 2.0f;

// Land rises a few layers above the water line in most chunks.
constexpr std::size_t kLayersAboveWater = 8;

float PlacementNoise(float x, float y) {
    return std::clamp(0.5f + (engine::PerlinNoise(x, y) - 0.5f) * kPlacementContrast, 0.0f, 1.0f);
}

// Halves to even, as the template indices are chosen.
int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

const Structure* Pick(std::span<const Structure> list, int index) {
    if (list.empty())
        return nullptr;
    return &list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

} // namespace

Chunk* TerrainGen::Generate(World& world, Chunk& chunk) {
    TerrainGen generator;
    generator.Trees = world.Trees;
    generator.PineTrees = world.PineTrees;
    generator.Grass = world.Grass;
    generator.Seaweed = world.Seaweed;
    return generator.ChunkGen(&chunk);
}

Chunk* TerrainGen::ChunkGen(Chunk* chunk) {
    // Every column is filled up to the water line at least: stored at once, the slots are not
    // moved again and again while the first columns rise.
    chunk->blocks.StoreLayers(static_cast<std::size_t>(waterHeight) + 1 + kLayersAboveWater);
    const WorldPos origin = chunk->worldPos;
    for (int x = origin.x; x < origin.x + Chunk::chunkSizeX; ++x)
        for (int z = origin.z; z < origin.z + Chunk::chunkSizeZ; ++z)
            chunk = ChunkColumnGen(chunk, x, z);
    if (chunk->maxHeight >= wormMinChunkHeight && engine::Random::value() <= wormChance)
        chunk = GenerateWorm(chunk);
    return chunk;
}

// The height layers keep their fractions until the column height is truncated. Floored layers
// are whole numbers, and whole numbers stretched by 1.3 never give the heights 12, 17, 21, 25 or
// 30: every hill would stand behind a ring of two-block steps that no jump climbs. Whether a
// column is land, and so the coast and the height ranges, is still decided on the whole part.
TerrainGen::Column TerrainGen::ShapeColumn(int x, int z) const {
    const float water = waterHeight;
    int base = GetNoise(x, z, seed, baseNoiseScale, 80.0f);
    float h;
    if (base >= 0) {
        float low = GetNoiseFloat(x, z, seed, baseNoiseScale, 20.0f);
        float mountain = GetNoiseFloat(x, z, seed, mountainNoiseScale,
                                       static_cast<float>(base) - std::max(low, 16.0f));
        h = std::max(low - 2.0f, mountain - 6.0f);
    } else {
        h = GetNoiseFloat(x, z, seed, baseNoiseScale, 16.0f);
    }
    Column column;
    if (std::floor(h) > water - static_cast<float>(waterHeightAddition)) {
        h = h * 1.3f - 1.0f;
        if (h > lavaThreshold) {
            column.lava = true;
            h = 20.0f;
        }
    } else {
        h = std::max(h - 3.0f, 3.0f);
    }
    column.height = static_cast<int>(h + heightOffset);
    if (!column.lava)
        column.feature =
            std::abs(GetPlacementNoise(x, z, seed, featureNoiseScale, featureNoiseRange));
    return column;
}

// Low columns count as reaching the water line, so the water cell above them is meshed.
void TerrainGen::RaiseHeights(Chunk& chunk, int x, int z, int height) const {
    const float water = waterHeight;
    if (height > chunk.maxHeight) {
        chunk.maxHeight = height;
        if (static_cast<float>(height) < water)
            chunk.maxHeight = static_cast<int>(water);
    }
    int& column = chunk.BlockHeights[static_cast<std::size_t>(x - chunk.worldPos.x)]
                                    [static_cast<std::size_t>(z - chunk.worldPos.z)];
    if (height > column) {
        column = height;
        if (static_cast<float>(height) < water)
            column = static_cast<int>(water);
    }
}

Chunk* TerrainGen::ChunkColumnGen(Chunk* chunk, int x, int z) {
    const Column column = ShapeColumn(x, z);
    RaiseHeights(*chunk, x, z, column.height);
    for (int y = 0; y <= column.height; ++y) {
        int r = engine::Random::Range(-2, 2);
        if (y == column.height) {
            FillTop(*chunk, x, y, z, column, r);
            if (!column.lava)
                Decorate(*chunk, x, z, column);
        } else {
            FillBelow(*chunk, x, y, z, column, r);
        }
    }
    FillWater(*chunk, x, z);
    return chunk;
}

void TerrainGen::FillTop(Chunk& chunk, int x, int y, int z, const Column& column, int r) {
    const int lx = x - chunk.worldPos.x, lz = z - chunk.worldPos.z;
    const float h = static_cast<float>(column.height), band = static_cast<float>(r);
    if (h < sandHeight)
        Put<BlockSand>(chunk, lx, y, lz, true);
    else if (column.lava && engine::Random::Range(0, 30) == 9)
        Put<BlockLavaSmoke>(chunk, lx, y, lz, true);
    else if (column.lava)
        Put<BlockLava>(chunk, lx, y, lz, true);
    else if (h < band + lowBandHeight)
        Put<BlockGravelGrass>(chunk, lx, y, lz, true);
    else if (h < band + midBandHeight)
        Put<BlockSnowGrass>(chunk, lx, y, lz, true);
    else if (h < band + highBandHeight)
        Put<BlockGrass>(chunk, lx, y, lz, true);
    else if (h < band + peakBandHeight)
        Put<BlockSnowGrass>(chunk, lx, y, lz, true);
    else
        Put<BlockSnow>(chunk, lx, y, lz, true);
}

void TerrainGen::FillBelow(Chunk& chunk, int x, int y, int z, const Column& column, int r) {
    const int lx = x - chunk.worldPos.x, lz = z - chunk.worldPos.z;
    const float cell = static_cast<float>(y), band = static_cast<float>(r);
    if (cell < sandHeight)
        Put<BlockSand>(chunk, lx, y, lz, false);
    else if (column.lava)
        Put<BlockLava>(chunk, lx, y, lz, true);
    else if (cell < band + lowBandHeight)
        Put<BlockGravel>(chunk, lx, y, lz, true);
    else if (cell < band + midBandHeight)
        Put<BlockRockyEarth>(chunk, lx, y, lz, true);
    else if (cell < band + highBandHeight)
        Put<Block>(chunk, lx, y, lz, false);
    else if (cell < band + peakBandHeight)
        Put<BlockRockyEarth>(chunk, lx, y, lz, false);
    else
        Put<BlockGravel>(chunk, lx, y, lz, false);
}

void TerrainGen::Decorate(Chunk& chunk, int x, int z, const Column& column) {
    const int h = column.height, top = h + 1;
    const float feature = static_cast<float>(column.feature);
    const float height = static_cast<float>(h);
    if (height > sandHeight && height < highBandHeight) {
        if (column.feature < 6)
            GenerateTree(x, top, z, &chunk, 6.0f, feature, false, true);
        else if (column.feature <= 14 && GetPlacementNoiseFloat(x, z, 2 * seed, 0.9f, 1.0f) <= 0.1f)
            GenerateTree(x, top, z, &chunk, 8.0f, feature - 6.0f, false, false);
    } else if (height > peakBandHeight) {
        if (column.feature < 2)
            GenerateTree(x, top, z, &chunk, 2.0f, feature, true, false);
    } else if (column.feature < 6 && height < waterHeight - 1.0f) {
        // Below the water line this picks seaweed.
        GenerateTree(x, top, z, &chunk, 6.0f, feature, false, true);
    }
}

void TerrainGen::FillWater(Chunk& chunk, int x, int z) {
    const int lx = x - chunk.worldPos.x, lz = z - chunk.worldPos.z;
    for (int y = 0; static_cast<float>(y) <= waterHeight; ++y) {
        if (!Chunk::InRangeY(y) || chunk.Peek(lx, y, lz))
            continue;
        if (static_cast<float>(y) == waterHeight)
            SetBlockNoCheck(x, y, z, SharedBlock<BlockWater>(), &chunk, false);
        else
            SetBlockNoCheck(x, y, z, SharedBlock<BlockAir>(), &chunk, false);
    }
}

const Structure* TerrainGen::ChooseTemplate(int y, float noiseRange, float noiseValue, bool pine,
                                            bool plant) const {
    const float cell = static_cast<float>(y);
    const auto count = [](std::span<const Structure> list) {
        return static_cast<int>(list.size());
    };
    if (plant && cell > waterHeight) {
        int index = RoundHalfEven(noiseValue / noiseRange * static_cast<float>(count(Grass) - 2));
        if (engine::Random::Range(0, 400) <= 1)
            index = count(Grass) - 1;
        return Pick(Grass, index);
    }
    if (plant && cell > waterHeight - static_cast<float>(waterHeightAddition))
        return Pick(Seaweed, 0);
    if (plant) {
        if (engine::Random::Range(0, 200) <= 1)
            return Pick(Seaweed, count(Seaweed) - 1 - engine::Random::Range(0, 2));
        return Pick(Seaweed, 0);
    }
    if (pine)
        return Pick(PineTrees, RoundHalfEven(noiseValue / noiseRange *
                                             static_cast<float>(count(PineTrees) - 1)));
    return Pick(Trees,
                RoundHalfEven(noiseValue / noiseRange * static_cast<float>(count(Trees) - 1)));
}

void TerrainGen::GenerateTree(int x, int y, int z, Chunk* chunk, float noiseRange, float noiseValue,
                              bool pine, bool plant) {
    const Structure* structure = ChooseTemplate(y, noiseRange, noiseValue, pine, plant);
    if (!structure)
        return;
    const int w = structure->width / 2, d = structure->depth / 2;
    if (structure->width > 1 &&
        !CheckFits(structure->width, structure->depth, x - w, y, z - d, chunk))
        return;
    Stamp(*chunk, *structure, x - w, y, z - d);
}

// Every voxel raises the heights, placed or not, so that cells cut off at the top of the world
// still bound the meshing the way the template's full height would.
void TerrainGen::Stamp(Chunk& chunk, const Structure& structure, int x, int y, int z) {
    const std::size_t voxelCount = structure.voxels.size();
    for (int j = 0; j < structure.height; ++j)
        for (int i = 0; i < structure.width; ++i)
            for (int k = 0; k < structure.depth; ++k) {
                const auto index = static_cast<std::size_t>(structure.CalcIndex(i, j, k));
                const BlockObj* voxel = index < voxelCount ? structure.voxels[index] : nullptr;
                const int cx = x + i, cy = y + j, cz = z + k;
                if (!voxel)
                    SetBlockIfNull(cx, cy, cz, SharedBlock<BlockAir>(), &chunk, false);
                else if (BlockRef block = TemplateVoxels::BlockFor(*voxel))
                    SetBlock(cx, cy, cz, std::move(block), &chunk, true);
                chunk.maxHeight = std::max(chunk.maxHeight, cy);
                // A one-column template deeper than one row can reach past the chunk's side;
                // only columns of this chunk have a height to raise.
                const int lx = cx - chunk.worldPos.x, lz = cz - chunk.worldPos.z;
                if (Chunk::InRangeX(lx) && Chunk::InRangeZ(lz)) {
                    int& column = chunk.BlockHeights[static_cast<std::size_t>(lx)]
                                                    [static_cast<std::size_t>(lz)];
                    column = std::max(column, cy);
                }
            }
}

Chunk* TerrainGen::GenerateWorm(Chunk* chunk) {
    const WorldPos origin = chunk->worldPos;
    glm::vec3 position;
    position.x = static_cast<float>(engine::Random::Range(origin.x, origin.x + Chunk::chunkSizeX));
    position.z = static_cast<float>(engine::Random::Range(origin.z, origin.z + Chunk::chunkSizeZ));
    position.y = static_cast<float>(engine::Random::Range(origin.y, origin.y + Chunk::chunkSizeY));
    int steps = engine::Random::Range(wormMinLength, wormMaxLength);
    for (; steps > 0; --steps) {
        DigBrush(*chunk, position);
        position = RuWorm::RandomNextPos(position);
    }
    return chunk;
}

void TerrainGen::DigBrush(Chunk& chunk, const glm::vec3& position) {
    const int sizeX = engine::Random::Range(1, 5);
    const int sizeY = engine::Random::Range(1, 5);
    const int sizeZ = engine::Random::Range(1, 5);
    for (int i = 0; i < sizeX; ++i)
        for (int j = 0; j < sizeY; ++j)
            for (int k = 0; k < sizeZ; ++k) {
                const int x = static_cast<int>(std::floor(position.x + static_cast<float>(i)));
                const int y = static_cast<int>(std::floor(position.y + static_cast<float>(j)));
                const int z = static_cast<int>(std::floor(position.z + static_cast<float>(k)));
                if (y < 1)
                    continue;
                const int lx = x - chunk.worldPos.x, ly = y - chunk.worldPos.y,
                          lz = z - chunk.worldPos.z;
                if (Chunk::InRange(lx, ly, lz)) {
                    Block* old = chunk.Peek(lx, ly, lz).get();
                    if (dynamic_cast<BlockBark*>(old) || dynamic_cast<BlockLeaves*>(old))
                        continue;
                }
                if (static_cast<float>(y) == waterHeight)
                    SetBlock(x, y, z, SharedBlock<BlockWater>(), &chunk, true);
                else
                    SetBlock(x, y, z, SharedBlock<BlockAir>(), &chunk, true);
            }
}

bool TerrainGen::CheckFits(int width, int depth, int x, int /*y*/, int z, const Chunk* chunk) {
    const int lx = x - chunk->worldPos.x, lz = z - chunk->worldPos.z;
    return lx >= 0 && lz >= 0 && lx <= Chunk::chunkSizeX - width && lz <= Chunk::chunkSizeZ - depth;
}

int TerrainGen::GetNoise(int x, int y, int offset, float scale, float max) {
    return static_cast<int>(std::floor(GetNoiseFloat(x, y, offset, scale, max)));
}

float TerrainGen::GetNoiseFloat(int x, int y, int offset, float scale, float max) {
    return engine::PerlinNoise(static_cast<float>(x + offset) * scale,
                               static_cast<float>(y + offset) * scale) *
           max;
}

int TerrainGen::GetPlacementNoise(int x, int y, int offset, float scale, float max) {
    return static_cast<int>(std::floor(GetPlacementNoiseFloat(x, y, offset, scale, max)));
}

float TerrainGen::GetPlacementNoiseFloat(int x, int y, int offset, float scale, float max) {
    return PlacementNoise(static_cast<float>(x + offset) * scale,
                          static_cast<float>(y + offset) * scale) *
           max;
}

void TerrainGen::SetBlock(int x, int y, int z, BlockRef block, Chunk* chunk, bool replace) {
    const int lx = x - chunk->worldPos.x, ly = y - chunk->worldPos.y, lz = z - chunk->worldPos.z;
    if (!Chunk::InRangeX(lx) || !Chunk::InRangeY(ly) || !Chunk::InRangeZ(lz))
        return;
    chunk->SetBlock(lx, ly, lz, std::move(block), !replace);
}

void TerrainGen::SetBlockNoCheck(int x, int y, int z, BlockRef block, Chunk* chunk,
                                 bool /*replace*/) {
    const int lx = x - chunk->worldPos.x, ly = y - chunk->worldPos.y, lz = z - chunk->worldPos.z;
    if (!Chunk::InRangeY(ly))
        return;
    chunk->SetBlock(lx, ly, lz, std::move(block), true);
}

void TerrainGen::SetBlockIfNull(int x, int y, int z, BlockRef block, Chunk* chunk,
                                bool /*replace*/) {
    const int lx = x - chunk->worldPos.x, ly = y - chunk->worldPos.y, lz = z - chunk->worldPos.z;
    if (!Chunk::InRange(lx, ly, lz))
        return;
    chunk->SetBlock(lx, ly, lz, std::move(block), true);
}
