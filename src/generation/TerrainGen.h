#pragma once

#include "world/Block.h"
#include "world/Structure.h"

#include <array>
#include <span>

namespace RuVoxel {
class Chunk;
}
class World;

// Fills one freshly created chunk with terrain: a height field from layers of 2-D noise, banded
// materials, lava plateaus where the land would rise too high, a sand sea floor under a one-cell
// water surface, plants, seaweed and trees stamped from templates, and now and then a cave. The
// shape comes from noise offset by a fixed seed, so it is the same on every run; the details
// (band borders, smoking lava, rare plants, caves) come from the global random generator.
//
// Its water line is read well beyond generation: digging and burning at or below it leave water,
// and the replacement rules of gameplay writes treat it specially.
class TerrainGen {
public:
    // Height of the water surface cells, in blocks.
    static inline float waterHeight = 10.0f;
    static constexpr int waterHeightAddition = 3;

    float heightOffset = 1.0f;
    float sandHeight = 9.0f;
    float lowBandHeight = 21.0f;
    float midBandHeight = 29.0f;
    float highBandHeight = 35.0f; // also the upper limit of plants and broad-leaved trees
    float peakBandHeight = 41.0f; // pines grow above it
    float lavaThreshold = 32.0f;
    float baseNoiseScale = 0.008f;
    float featureNoiseScale = 0.05f;
    float featureNoiseRange = 30.0f;
    float mountainNoiseScale = 0.035f;
    int seed = 1337;
    int wormMinLength = 10;
    int wormMaxLength = 30; // exclusive
    float wormChance = 0.1f;
    int wormMinChunkHeight = 15;

    // The World's template lists, ordered by the feature value that selects them. Grass and
    // Seaweed end with their rare entries. Lists shorter than the selection rules expect
    // (Grass, Seaweed: 2; Trees, PineTrees: 1) still work: the index is clamped, an empty list
    // places nothing.
    std::span<const Structure> Trees;
    std::span<const Structure> PineTrees;
    std::span<const Structure> Grass;
    std::span<const Structure> Seaweed;

    // Hands the World's template lists to a generator and fills the chunk; the shape of the
    // World's generator seam.
    static RuVoxel::Chunk* Generate(World& world, RuVoxel::Chunk& chunk);

    RuVoxel::Chunk* ChunkGen(RuVoxel::Chunk* chunk);
    // One column at world (x, z).
    RuVoxel::Chunk* ChunkColumnGen(RuVoxel::Chunk* chunk, int x, int z);
    // Stamps a chosen template with its bottom layer at world height y, centred on (x, z).
    void GenerateTree(int x, int y, int z, RuVoxel::Chunk* chunk, float noiseRange,
                      float noiseValue, bool pine, bool plant);
    RuVoxel::Chunk* GenerateWorm(RuVoxel::Chunk* chunk);
    // True when a width x depth footprint starting at world (x, z) lies wholly inside the chunk;
    // y is not tested.
    static bool CheckFits(int width, int depth, int x, int y, int z, const RuVoxel::Chunk* chunk);

    // floor(noise((x + offset) * scale, (y + offset) * scale) * max). The sums are integers, so
    // every column reads the noise at exactly the same point on every machine.
    static int GetNoise(int x, int y, int offset, float scale, float max);
    static float GetNoiseFloat(int x, int y, int offset, float scale, float max);
    // The same over the noise with its contrast doubled about the middle: for the layers that
    // place plants and trees, whose thresholds lie near the ends of 0..1.
    static int GetPlacementNoise(int x, int y, int offset, float scale, float max);
    static float GetPlacementNoiseFloat(int x, int y, int offset, float scale, float max);

    // The shape of one column, from the noise alone: its height, its feature value and whether
    // it is a lava plateau.
    struct Column {
        int height = 0;
        int feature = 0;
        bool lava = false;
    };
    Column ShapeColumn(int x, int z) const;
    // The shapes of the chunk's columns from world (x, z), [localX * chunkSizeZ + localZ]: the
    // same as ShapeColumn one by one, with the noise read over the grid at once.
    std::array<Column, 100> ShapeColumns(int x, int z) const;

private:
    // A column's shape from its base noise; the mountain and feature noise are read only where
    // the shape needs them (raw noise values, 0..1).
    template <typename MountainNoise, typename FeatureNoise>
    Column Shape(float baseNoise, MountainNoise mountainNoise, FeatureNoise featureNoise) const;
    void RaiseHeights(RuVoxel::Chunk& chunk, int x, int z, int height) const;
    void FillColumn(RuVoxel::Chunk& chunk, int x, int z, const Column& column);
    std::size_t LayersToStore(int tallestColumn) const;
    void Decorate(RuVoxel::Chunk& chunk, int x, int z, const Column& column);
    const Structure* ChooseTemplate(int y, float noiseRange, float noiseValue, bool pine,
                                    bool plant) const;
    void Stamp(RuVoxel::Chunk& chunk, const Structure& structure, int x, int y, int z);
    // One step of a cave: a box of size[0] x size[1] x size[2] cells from position.
    struct Brush {
        glm::vec3 position;
        std::array<int, 3> size;
    };
    static int TopLayerDug(const RuVoxel::Chunk& chunk, const Brush& brush);
    void DigBrush(RuVoxel::Chunk& chunk, const Brush& brush, const BlockRef& air,
                  const BlockRef& water);
};
