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
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

using RuVoxel::Chunk;

namespace {

// The shared unchanged blocks a column is filled with. A column writes them straight into its
// slots: this is the generator's inner loop, and it allocates nothing.
struct ColumnKinds {
    BlockRef sand = SharedBlock<BlockSand>();
    BlockRef lava = SharedBlock<BlockLava>();
    BlockRef lavaSmoke = SharedBlock<BlockLavaSmoke>();
    BlockRef gravelGrass = SharedBlock<BlockGravelGrass>();
    BlockRef snowGrass = SharedBlock<BlockSnowGrass>();
    BlockRef grass = SharedBlock<BlockGrass>();
    BlockRef snow = SharedBlock<BlockSnow>();
    BlockRef gravel = SharedBlock<BlockGravel>();
    BlockRef rockyEarth = SharedBlock<BlockRockyEarth>();
    BlockRef stone = SharedBlock<Block>();
    BlockRef water = SharedBlock<BlockWater>();
    BlockRef air = SharedBlock<BlockAir>();
};

const ColumnKinds& Kinds() {
    static const ColumnKinds kinds;
    return kinds;
}

// What goes into one cell of a column, and whether it replaces what is there already.
struct Fill {
    const BlockRef* block;
    bool replace;
};

Fill TopFill(const TerrainGen& gen, const ColumnKinds& kinds, const TerrainGen::Column& column,
             int r) {
    const float h = static_cast<float>(column.height), band = static_cast<float>(r);
    if (h < gen.sandHeight)
        return {&kinds.sand, true};
    if (column.lava && engine::Random::Range(0, 30) == 9)
        return {&kinds.lavaSmoke, true};
    if (column.lava)
        return {&kinds.lava, true};
    if (h < band + gen.lowBandHeight)
        return {&kinds.gravelGrass, true};
    if (h < band + gen.midBandHeight)
        return {&kinds.snowGrass, true};
    if (h < band + gen.highBandHeight)
        return {&kinds.grass, true};
    if (h < band + gen.peakBandHeight)
        return {&kinds.snowGrass, true};
    return {&kinds.snow, true};
}

Fill BelowFill(const TerrainGen& gen, const ColumnKinds& kinds, int y,
               const TerrainGen::Column& column, int r) {
    const float cell = static_cast<float>(y), band = static_cast<float>(r);
    if (cell < gen.sandHeight)
        return {&kinds.sand, false};
    if (column.lava)
        return {&kinds.lava, true};
    if (cell < band + gen.lowBandHeight)
        return {&kinds.gravel, true};
    if (cell < band + gen.midBandHeight)
        return {&kinds.rockyEarth, true};
    if (cell < band + gen.highBandHeight)
        return {&kinds.stone, false};
    if (cell < band + gen.peakBandHeight)
        return {&kinds.rockyEarth, false};
    return {&kinds.gravel, false};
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

// A raw noise value (0..1) read as a placing layer.
float Placement(float noise) {
    return std::clamp(0.5f + (noise - 0.5f) * kPlacementContrast, 0.0f, 1.0f);
}

float PlacementNoise(float x, float y) {
    return Placement(engine::PerlinNoise(x, y));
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

// The columns' shapes come first (noise only, no random draws), so that the layers the land
// reaches are stored at once and the slots are not moved again while the columns rise.
Chunk* TerrainGen::ChunkGen(Chunk* chunk) {
    const WorldPos origin = chunk->worldPos;
    const std::array<Column, 100> shapes = ShapeColumns(origin.x, origin.z);
    int tallest = 0;
    for (const Column& shape : shapes)
        tallest = std::max(tallest, shape.height);
    chunk->blocks.StoreLayers(LayersToStore(tallest));
    for (int x = 0; x < Chunk::chunkSizeX; ++x)
        for (int z = 0; z < Chunk::chunkSizeZ; ++z)
            FillColumn(*chunk, origin.x + x, origin.z + z,
                       shapes[static_cast<std::size_t>(x * Chunk::chunkSizeZ + z)]);
    if (chunk->maxHeight >= wormMinChunkHeight && engine::Random::value() <= wormChance)
        chunk = GenerateWorm(chunk);
    return chunk;
}

// Every column fills to the water line at least, and a tree or plant may stand on the tallest.
std::size_t TerrainGen::LayersToStore(int tallestColumn) const {
    int tallestTemplate = 0;
    for (const auto list : {Trees, PineTrees, Grass, Seaweed})
        for (const Structure& structure : list)
            tallestTemplate = std::max(tallestTemplate, structure.height);
    const auto land = static_cast<std::size_t>(std::max(tallestColumn, 0) + 1 + tallestTemplate);
    return std::max(static_cast<std::size_t>(waterHeight) + 1 + kLayersAboveWater, land);
}

// The height layers keep their fractions until the column height is truncated. Floored layers
// are whole numbers, and whole numbers stretched by 1.3 never give the heights 12, 17, 21, 25 or
// 30: every hill would stand behind a ring of two-block steps that no jump climbs. Whether a
// column is land, and so the coast and the height ranges, is still decided on the whole part.
template <typename MountainNoise, typename FeatureNoise>
TerrainGen::Column TerrainGen::Shape(float baseNoise, MountainNoise mountainNoise,
                                     FeatureNoise featureNoise) const {
    const float water = waterHeight;
    // The base layer is scaled three ways.
    const int base = static_cast<int>(std::floor(baseNoise * 80.0f));
    float h;
    if (base >= 0) {
        float low = baseNoise * 20.0f;
        float mountain = mountainNoise() * (static_cast<float>(base) - std::max(low, 16.0f));
        h = std::max(low - 2.0f, mountain - 6.0f);
    } else {
        h = baseNoise * 16.0f;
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
            std::abs(static_cast<int>(std::floor(Placement(featureNoise()) * featureNoiseRange)));
    return column;
}

TerrainGen::Column TerrainGen::ShapeColumn(int x, int z) const {
    const auto noise = [x, z, this](float scale) {
        return GetNoiseFloat(x, z, seed, scale, 1.0f);
    };
    return Shape(
        noise(baseNoiseScale), [&] { return noise(mountainNoiseScale); },
        [&] { return noise(featureNoiseScale); });
}

std::array<TerrainGen::Column, 100> TerrainGen::ShapeColumns(int x, int z) const {
    static_assert(Chunk::chunkSizeX * Chunk::chunkSizeZ == 100);
    using Grid = std::array<float, 100>;
    const auto grid = [x, z, this](float scale) {
        std::array<float, Chunk::chunkSizeX> xs;
        std::array<float, Chunk::chunkSizeZ> zs;
        for (int i = 0; i < Chunk::chunkSizeX; ++i)
            xs[static_cast<std::size_t>(i)] = static_cast<float>(x + i + seed) * scale;
        for (int k = 0; k < Chunk::chunkSizeZ; ++k)
            zs[static_cast<std::size_t>(k)] = static_cast<float>(z + k + seed) * scale;
        Grid values;
        engine::PerlinNoiseGrid(xs, zs, values);
        return values;
    };
    const Grid base = grid(baseNoiseScale);
    // Sea chunks have no mountains to read.
    Grid mountain{};
    if (std::any_of(base.begin(), base.end(),
                    [](float value) { return static_cast<int>(std::floor(value * 80.0f)) >= 0; }))
        mountain = grid(mountainNoiseScale);
    const Grid feature = grid(featureNoiseScale);
    std::array<Column, 100> columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i] = Shape(
            base[i], [&] { return mountain[i]; }, [&] { return feature[i]; });
    return columns;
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
    FillColumn(*chunk, x, z, ShapeColumn(x, z));
    return chunk;
}

// Each cell, bottom up, draws its band offset; the top cell then may draw for smoke, and the
// decoration on it for its template. Decoration may stamp into any column of the chunk, so it
// comes after this column's slots are written, and the water fill after it.
void TerrainGen::FillColumn(Chunk& chunk, int x, int z, const Column& column) {
    RaiseHeights(chunk, x, z, column.height);
    const int lx = x - chunk.worldPos.x, lz = z - chunk.worldPos.z;
    const int top = column.height;
    const int stored = std::min(top, Chunk::chunkSizeY - 1);
    BlockRef* cells = stored >= 0 ? chunk.StoreColumn(lx, lz, stored) : nullptr;
    // The band offsets of the stored cells are drawn at once; they are the column's first draws.
    std::array<int, Chunk::chunkSizeY> bands;
    const std::span<int> drawn(bands.data(), static_cast<std::size_t>(std::max(stored + 1, 0)));
    engine::Random::Range(-2, 2, drawn);
    const ColumnKinds& kinds = Kinds();
    std::uint64_t writes = 0;
    for (int y = 0; y <= top; ++y) {
        const int r =
            y <= stored ? bands[static_cast<std::size_t>(y)] : engine::Random::Range(-2, 2);
        const Fill fill =
            y == top ? TopFill(*this, kinds, column, r) : BelowFill(*this, kinds, y, column, r);
        if (y > stored) {
            // Above the chunk: the world's write, as any other out-of-range write.
            if (fill.replace || !chunk.Peek(lx, y, lz))
                chunk.SetBlock(lx, y, lz, *fill.block, false);
            continue;
        }
        BlockRef& slot = cells[static_cast<std::ptrdiff_t>(y) * Chunk::layerSlots];
        if (fill.replace || !slot) {
            slot = *fill.block;
            ++writes;
        }
    }
    if (top >= 0 && !column.lava)
        Decorate(chunk, x, z, column);
    // Every cell up to the top holds a block now; only those above it may still be empty.
    const float water = waterHeight;
    for (int y = std::max(top + 1, 0); static_cast<float>(y) <= water && Chunk::InRangeY(y); ++y)
        if (!chunk.Peek(lx, y, lz)) {
            chunk.Slot(lx, y, lz) = static_cast<float>(y) == water ? kinds.water : kinds.air;
            ++writes;
        }
    chunk.editCount += writes;
    if (writes > 0)
        chunk.update = true;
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
    const BlockRef& air = Kinds().air;
    for (int j = 0; j < structure.height; ++j)
        for (int i = 0; i < structure.width; ++i)
            for (int k = 0; k < structure.depth; ++k) {
                const auto index = static_cast<std::size_t>(structure.CalcIndex(i, j, k));
                const BlockObj* voxel = index < voxelCount ? structure.voxels[index] : nullptr;
                const int cx = x + i, cy = y + j, cz = z + k;
                const int lx = cx - chunk.worldPos.x, ly = cy - chunk.worldPos.y,
                          lz = cz - chunk.worldPos.z;
                // Voxels outside the chunk are dropped; empty ones fill only empty cells.
                if (Chunk::InRange(lx, ly, lz)) {
                    if (!voxel) {
                        if (BlockRef& slot = chunk.Slot(lx, ly, lz); !slot) {
                            slot = air;
                            ++chunk.editCount;
                        }
                        chunk.update = true;
                    } else if (BlockRef block = TemplateVoxels::BlockFor(*voxel)) {
                        chunk.Slot(lx, ly, lz) = std::move(block);
                        ++chunk.editCount;
                        chunk.update = true;
                    }
                }
                chunk.maxHeight = std::max(chunk.maxHeight, cy);
                // A one-column template deeper than one row can reach past the chunk's side;
                // only columns of this chunk have a height to raise.
                if (Chunk::InRangeX(lx) && Chunk::InRangeZ(lz)) {
                    int& column = chunk.BlockHeights[static_cast<std::size_t>(lx)]
                                                    [static_cast<std::size_t>(lz)];
                    column = std::max(column, cy);
                }
            }
}

// The whole path is drawn first, in the order it always was (the start, the length, then per
// step the brush's size and the next step), so that the layers it reaches are stored at once:
// a worm starting in the sky stores the chunk up to there, and layer by layer that moved the
// slots again and again.
Chunk* TerrainGen::GenerateWorm(Chunk* chunk) {
    const WorldPos origin = chunk->worldPos;
    glm::vec3 position;
    position.x = static_cast<float>(engine::Random::Range(origin.x, origin.x + Chunk::chunkSizeX));
    position.z = static_cast<float>(engine::Random::Range(origin.z, origin.z + Chunk::chunkSizeZ));
    position.y = static_cast<float>(engine::Random::Range(origin.y, origin.y + Chunk::chunkSizeY));
    const int steps = engine::Random::Range(wormMinLength, wormMaxLength);
    std::vector<Brush> path;
    path.reserve(static_cast<std::size_t>(std::max(steps, 0)));
    int top = -1;
    for (int step = 0; step < steps; ++step) {
        Brush brush{position, {}};
        for (int& size : brush.size)
            size = engine::Random::Range(1, 5);
        top = std::max(top, TopLayerDug(*chunk, brush));
        path.push_back(brush);
        position = RuWorm::RandomNextPos(position);
    }
    if (top >= 0)
        chunk->blocks.StoreLayers(static_cast<std::size_t>(top) + 1);
    const BlockRef air = SharedBlock<BlockAir>(), water = SharedBlock<BlockWater>();
    for (const Brush& brush : path)
        DigBrush(*chunk, brush, air, water);
    return chunk;
}

namespace {

// The cell a brush of `size` cells from `start` covers at `offset`, on one axis.
int BrushCell(float start, int offset) {
    return static_cast<int>(std::floor(start + static_cast<float>(offset)));
}

// Whether a brush's cells along one axis meet the chunk's range [origin, origin + size).
bool BrushMeets(float start, int size, int origin, int chunkSize) {
    for (int i = 0; i < size; ++i)
        if (const int local = BrushCell(start, i) - origin; local >= 0 && local < chunkSize)
            return true;
    return false;
}

} // namespace

// The highest local layer of the chunk a brush writes into, or -1.
int TerrainGen::TopLayerDug(const Chunk& chunk, const Brush& brush) {
    if (!BrushMeets(brush.position.x, brush.size[0], chunk.worldPos.x, Chunk::chunkSizeX) ||
        !BrushMeets(brush.position.z, brush.size[2], chunk.worldPos.z, Chunk::chunkSizeZ))
        return -1;
    int top = -1;
    for (int j = 0; j < brush.size[1]; ++j) {
        const int y = BrushCell(brush.position.y, j);
        if (const int ly = y - chunk.worldPos.y; y >= 1 && Chunk::InRangeY(ly))
            top = std::max(top, ly);
    }
    return top;
}

void TerrainGen::DigBrush(Chunk& chunk, const Brush& brush, const BlockRef& air,
                          const BlockRef& water) {
    for (int i = 0; i < brush.size[0]; ++i)
        for (int j = 0; j < brush.size[1]; ++j)
            for (int k = 0; k < brush.size[2]; ++k) {
                const int x = BrushCell(brush.position.x, i);
                const int y = BrushCell(brush.position.y, j);
                const int z = BrushCell(brush.position.z, k);
                if (y < 1)
                    continue;
                const int lx = x - chunk.worldPos.x, ly = y - chunk.worldPos.y,
                          lz = z - chunk.worldPos.z;
                if (!Chunk::InRange(lx, ly, lz))
                    continue;
                BlockRef& slot = chunk.Slot(lx, ly, lz);
                if (slot && slot->IsTreePart())
                    continue;
                slot = static_cast<float>(y) == waterHeight ? water : air;
                ++chunk.editCount;
                chunk.update = true;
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
