/*
 * Generates chunks at chosen places and checks the finished land cell by cell: sea, dry land,
 * lava, height bands, plants and caves. The column tests share a strip of chunks that SetUp builds
 * from sea to lava plateau, and find each column's surface with GroundHeight before judging what
 * lies above and below it. Rules that depend on chance are tested by repeating one step many times
 * and bounding the count. Further tests cover the sharing of unchanged blocks between cells, the
 * steps of a worm and the rounding of noise.
 */
#include "GenerationFixture.h"
#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "generation/RuWorm.h"
#include "persistence/Save.h"
#include "world/BlockAir.h"
#include "world/SharedBlock.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <vector>

using RuVoxel::Chunk;

namespace {

// An empty cell is not ground. The casts also match classes derived from these kinds, so a new
// plant based on PlantBlock is left out without a change here, while any other new kind counts as
// ground.
bool IsGround(const BlockRef& block) {
    Block* b = block.get();
    return b && !dynamic_cast<BlockAir*>(b) && !dynamic_cast<BlockWater*>(b) &&
           !dynamic_cast<PlantBlock*>(b) && !dynamic_cast<BlockLeaves*>(b) &&
           !dynamic_cast<BlockBark*>(b);
}

// The column's top ground cell: terrain, not water, plants or trees.
int GroundHeight(Chunk& chunk, int x, int z) {
    // The scan runs to the top instead of stopping at the first gap, because a cave can leave air
    // below the surface. A column without ground gives -1, so loops that count up to the result do
    // nothing.
    int top = -1;
    for (int y = 0; y < Chunk::chunkSizeY; ++y)
        if (IsGround(chunk.Slot(x, y, z)))
            top = y;
    return top;
}

} // namespace

// The base of the column tests: chunks holds the generated strip, and each test walks its 10 x 10
// columns.
class TerrainColumnsTest : public GenerationTest {
protected:
    void SetUp() override {
        GenerationTest::SetUp();
        // A strip from the open sea over the coast to the lava plateau and its hills. Without
        // trees, whose crowns may cover a neighbour's top, every column shows its own ground.
        Strip(0, false);
    }
    // Generates 14 chunks from x = -40 to 90 in the two rows z and z + 10. It appends to chunks,
    // so a test wanting another strip must clear the list first or it will also check the one from
    // SetUp.
    void Strip(int z, bool trees) {
        for (int x = -40; x <= 90; x += 10)
            for (int row : {z, z + 10}) {
                Chunk& chunk = EmptyChunk(x, row);
                TerrainGen generator = GeneratorOf(*world);
                // Changes this local generator only; the next chunk gets a new one from the world.
                if (!trees)
                    generator.Trees = {};
                generator.ChunkGen(&chunk);
                chunks.push_back(&chunk);
            }
    }
    // Pointers to the chunks from EmptyChunk; clearing the list drops the pointers alone.
    std::vector<Chunk*> chunks;
};

// Up to y = 8, or to the top of low land (4 or 5).
TEST_F(TerrainColumnsTest, EveryColumnHasSandUpToEight) {
    for (Chunk* chunk : chunks)
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 10; ++z)
                for (int y = 0; y <= std::min(8, GroundHeight(*chunk, x, z)); ++y)
                    ASSERT_TRUE(Is<BlockSand>(chunk->Slot(x, y, z)))
                        << "chunk " << chunk->worldPos.x << "," << chunk->worldPos.z << " cell "
                        << x << "," << y << "," << z;
}

// Sorts each column by its top cell and checks the rules of that sort. Heights 6 to 9 belong to
// none of them: such a column falls to the dry branch and fails its lower bound of 10.
TEST_F(TerrainColumnsTest, ColumnsAreLowLandDryLandOrLavaPlateaus) {
    int low = 0, dry = 0, lava = 0;
    for (Chunk* chunk : chunks)
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 10; ++z) {
                const int h = GroundHeight(*chunk, x, z);
                const BlockRef top = chunk->Slot(x, h, z);
                // Lava is asked for first because its height of 21 also lies within the dry range
                // of 10 to 32.
                if (Is<BlockLava>(top) || Is<BlockLavaSmoke>(top)) {
                    ++lava;
                    ASSERT_EQ(h, 21);
                    // Smoke is allowed on the top cell only; from 9 to 20 the plateau must be
                    // plain lava.
                    for (int y = 9; y < 21; ++y)
                        ASSERT_TRUE(Is<BlockLava>(chunk->Slot(x, y, z)));
                    ASSERT_FALSE(Is<PlantBlock>(chunk->Slot(x, 22, z))) << "a plant on lava";
                } else if (h <= 5) {
                    ++low;
                    ASSERT_GE(h, 4);
                    // The sea has water in the single layer y = 10; between the floor and that
                    // layer the cells hold air or seaweed.
                    for (int y = h + 1; y < 10; ++y) {
                        const BlockRef cell = chunk->Slot(x, y, z);
                        ASSERT_TRUE(Is<BlockAir>(cell) || Is<BlockSeaweed>(cell) ||
                                    Is<BlockSeaweedFish>(cell) || Is<BlockSeaweedSeahorse>(cell))
                            << "y " << y;
                    }
                    ASSERT_TRUE(Is<BlockWater>(chunk->Slot(x, 10, z)));
                } else {
                    ++dry;
                    ASSERT_GE(h, 10);
                    ASSERT_LE(h, 32);
                    ASSERT_TRUE(Is<BlockGravelGrass>(top) || Is<BlockSnowGrass>(top) ||
                                Is<BlockGrass>(top))
                        << "h " << h;
                }
            }
    // Without these counts the test would pass on a strip that lacks one sort of land, with that
    // branch never run.
    EXPECT_GT(low, 0);
    EXPECT_GT(dry, 0);
    EXPECT_GT(lava, 0);
}

namespace {

// The kinds the band table allows at height y of a dry column, over every band jitter r in
// [-2, 2): the cell's own band, or the one across a border that r can move past it.
template <typename Band>
bool AllowedByBands(const Block& cell, int y, Band band) {
    // Tries the four whole jitters -2, -1, 0 and 1. For a cell below the top at y = 20, r = 0
    // gives gravel as 20 < 21, but r = -1 gives rocky earth, so both pass; at y = 18 only gravel
    // does. The exact type is compared, since stone is the base class Block and a cast would
    // accept the other kinds too.
    for (int r = -2; r < 2; ++r)
        if (band(y, r) == std::type_index(typeid(cell)))
            return true;
    return false;
}

// The first border above y decides, so the tests must stay in rising order. Jitter r moves all
// four borders together.
std::type_index BelowTopBand(int y, int r) {
    if (y < r + 21)
        return typeid(BlockGravel);
    if (y < r + 29)
        return typeid(BlockRockyEarth);
    if (y < r + 35)
        return typeid(Block);
    if (y < r + 41)
        return typeid(BlockRockyEarth);
    return typeid(BlockGravel);
}

// Uses the same borders as BelowTopBand but names the kinds for the surface cell, so a border
// changed in one must be changed in the other.
std::type_index TopBand(int h, int r) {
    if (h < r + 21)
        return typeid(BlockGravelGrass);
    if (h < r + 29)
        return typeid(BlockSnowGrass);
    if (h < r + 35)
        return typeid(BlockGrass);
    if (h < r + 41)
        return typeid(BlockSnowGrass);
    return typeid(BlockSnow);
}

} // namespace

// Sand below 9, then gravel, rocky earth and stone going up, under gravel grass, snow grass and
// grass tops; a border moves by the cell's jitter only, so two bands swapped cannot pass.
TEST_F(TerrainColumnsTest, DryColumnsAreBandedByHeight) {
    // Rows 20 and 30 do not overlap the rows 0 and 10 from SetUp, so these chunks are generated
    // for the first time here.
    chunks.clear();
    Strip(20, false); // the coast, the hill east of the start and the high land by the lava
    std::map<std::type_index, int> seen;
    for (Chunk* chunk : chunks)
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 10; ++z) {
                const int h = GroundHeight(*chunk, x, z);
                const Block* top = chunk->Slot(x, h, z).get();
                // Low land and lava have no bands; ColumnsAreLowLandDryLandOrLavaPlateaus checks
                // them.
                if (h < 10 || Is<BlockLava>(chunk->Slot(x, h, z)) ||
                    Is<BlockLavaSmoke>(chunk->Slot(x, h, z)))
                    continue;
                ASSERT_TRUE(AllowedByBands(*top, h, TopBand)) << "top at " << h;
                ++seen[typeid(*top)];
                // Starts at 9 because the cells below are sand, and stops before h because the top
                // follows TopBand.
                for (int y = 9; y < h; ++y) {
                    const Block* cell = chunk->Slot(x, y, z).get();
                    // A cave may have opened the column.
                    if (!IsGround(chunk->Slot(x, y, z)))
                        continue;
                    ASSERT_TRUE(AllowedByBands(*cell, y, BelowTopBand)) << "cell at " << y;
                    ++seen[typeid(*cell)];
                }
            }
    // Snow tops are left out: TopBand allows them only from h = 39, with jitter -2, and the test
    // does not demand land that high.
    for (std::type_index kind :
         {std::type_index(typeid(BlockGravel)), std::type_index(typeid(BlockRockyEarth)),
          std::type_index(typeid(Block)), std::type_index(typeid(BlockGravelGrass)),
          std::type_index(typeid(BlockSnowGrass)), std::type_index(typeid(BlockGrass))})
        EXPECT_GT(seen[kind], 0) << kind.name() << " never seen: its band is not tested";
}

// Only asks that each kind turns up somewhere on the strip, since where a plant or tree grows may
// change with the random draws.
TEST_F(TerrainColumnsTest, DryLandCarriesPlantsAndTreesAndSeaFloorSeaweed) {
    chunks.clear();
    Strip(20, true);
    int plants = 0, bark = 0, seaweed = 0;
    for (Chunk* chunk : chunks)
        for (const BlockRef& block : chunk->blocks) {
            plants += Is<BlockCrabGrass>(block) || Is<BlockFlower>(block);
            bark += Is<BlockBark>(block);
            seaweed += Is<BlockSeaweed>(block);
        }
    EXPECT_GT(plants, 0);
    EXPECT_GT(bark, 0);
    EXPECT_GT(seaweed, 0);
}

// The heights count water as well as ground: the sea floor lies lower, yet all the columns must
// report the water surface at 10.
TEST_F(GenerationTest, SeaChunkReachesOnlyTheWaterLine) {
    Chunk& chunk = Generate(kSeaChunk[0], kSeaChunk[1]);
    EXPECT_EQ(chunk.maxHeight, 10);
    for (auto& row : chunk.BlockHeights)
        for (int height : row)
            EXPECT_EQ(height, 10);
}

TEST_F(GenerationTest, LavaTopsSmokeAboutOneTimeInThirty) {
    Chunk& chunk = EmptyChunk(kLavaChunks[0][0], kLavaChunks[0][1]);
    TerrainGen generator = GeneratorOf(*world);
    generator.ChunkGen(&chunk);
    int lx = -1, lz = -1;
    // The break leaves only the inner loop; the test of lx in the outer loop ends the search once
    // a column is found.
    for (int x = 0; x < 10 && lx < 0; ++x)
        for (int z = 0; z < 10; ++z)
            if (Is<BlockLava>(chunk.Slot(x, 21, z)) || Is<BlockLavaSmoke>(chunk.Slot(x, 21, z))) {
                lx = x, lz = z;
                break;
            }
    ASSERT_GE(lx, 0) << "the lava chunk has no lava";
    int smoking = 0;
    constexpr int runs = 1500;
    for (int run = 0; run < runs; ++run) {
        // Takes world coordinates, hence the chunk's position added to the local column. Running
        // it again over the same column draws the top cell anew, so one column gives all the
        // samples.
        generator.ChunkColumnGen(&chunk, chunk.worldPos.x + lx, chunk.worldPos.z + lz);
        smoking += Is<BlockLavaSmoke>(chunk.Slot(lx, 21, lz));
    }
    // 1500 runs at one in thirty make about 50; anything from 26 to 99 passes, which leaves room
    // for chance but not for a rate far off.
    EXPECT_GT(smoking, runs / 30 / 2);
    EXPECT_LT(smoking, runs / 30 * 2);
}

TEST_F(GenerationTest, NoCaveUnderTheMinimumChunkHeight) {
    for (int run = 0; run < 20; ++run) {
        Chunk& chunk = EmptyChunk(kSeaChunk[0] + 1000 * (run + 1), kSeaChunk[1]);
        chunk.worldPos = {kSeaChunk[0], 0, kSeaChunk[1]}; // same land, fresh chunk
        TerrainGen generator = GeneratorOf(*world);
        // Higher than any probability, so that a missing cave points to the chunk's height and not
        // to luck.
        generator.wormChance = 2.0f;
        generator.ChunkGen(&chunk);
        // The precondition of the test: if the sea chunk reached the minimum height, a worm would
        // be allowed and the checks below would mean nothing.
        ASSERT_LT(chunk.maxHeight, generator.wormMinChunkHeight);
        // A worm writes air or water wherever it goes; nothing of the sea reaches y = 11.
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 10; ++z) {
                for (int y = 11; y < 70; ++y)
                    ASSERT_EQ(chunk.Slot(x, y, z), nullptr);
                // GroundHeight finds the highest ground cell, so a hole dug beneath it shows up
                // here as a cell that is not sand.
                for (int y = 0; y <= GroundHeight(chunk, x, z); ++y)
                    ASSERT_TRUE(Is<BlockSand>(chunk.Slot(x, y, z)));
            }
    }
}

TEST_F(GenerationTest, CavesSpareTheBottomLayerTrunksAndLeaves) {
    Chunk& chunk = EmptyChunk(0, 0);
    // Builds a full chunk with a wall of bark at x = 4 and layers of leaves at y = 5, 12, 19 and
    // so on, so that worms keep running into both. The layers miss y = 10, which leaves stone at
    // the water line to be dug.
    auto fill = [&chunk] {
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 70; ++y)
                for (int z = 0; z < 10; ++z)
                    chunk.Slot(x, y, z) = x == 4       ? BlockRef(MakeRef<BlockBark>())
                                          : y % 7 == 5 ? BlockRef(MakeRef<BlockLeaves>())
                                                       : BlockRef(MakeRef<Block>());
    };
    TerrainGen generator;
    int dug = 0, water = 0;
    for (int run = 0; run < 100; ++run) {
        // Refilled before each worm, or cells dug by earlier runs would be counted again.
        fill();
        generator.GenerateWorm(&chunk);
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 70; ++y)
                for (int z = 0; z < 10; ++z) {
                    const BlockRef& cell = chunk.Slot(x, y, z);
                    if (y == 0 || x == 4 || y % 7 == 5) {
                        ASSERT_FALSE(Is<BlockAir>(cell) || Is<BlockWater>(cell))
                            << x << "," << y << "," << z;
                        continue;
                    }
                    dug += Is<BlockAir>(cell);
                    if (Is<BlockWater>(cell)) {
                        ASSERT_EQ(y, 10);
                        ++water;
                    }
                    // Dug cells at y = 10 must turn to water, so whatever is not water there must
                    // be untouched stone.
                    if (y == 10 && !Is<BlockWater>(cell)) {
                        ASSERT_EQ(typeid(*cell), typeid(Block)) << "a dug water-line cell is dry";
                    }
                }
    }
    // A single worm need not dig anything or meet the water line; over 100 runs both must happen,
    // or the checks above proved nothing.
    EXPECT_GT(dug, 0);
    EXPECT_GT(water, 0);
}

// Unchanged generated cells hold one shared, unsaved object per kind; a written cell gets its
// own, and only it is saved.
TEST_F(GenerationTest, GeneratedCellsShareOneUnchangedBlockPerKind) {
    // Collects the distinct addresses per kind over three chunks, so a kind with one object per
    // chunk would show three and fail. Effect plants are left out of this rule.
    std::map<std::type_index, std::set<const Block*>> objects;
    std::size_t effects = 0;
    for (int x : {-30, 0, 30})
        for (const BlockRef& block : Generate(x, 30).blocks)
            if (block && dynamic_cast<EffectPlant*>(block.get()))
                ++effects;
            else if (block) {
                EXPECT_FALSE(block->changed);
                objects[typeid(*block)].insert(block.get());
            }
    EXPECT_GE(objects.size(), 5u); // sand, water, air and land kinds at least
    for (const auto& [kind, instances] : objects)
        EXPECT_EQ(instances.size(), 1u) << kind.name();

    Chunk& chunk = *world->GetChunk(0, 0, 30);
    const int x = 4, z = 4, y = GroundHeight(chunk, x, z);
    // The cell below the top is read next, so y - 1 must not fall under 0.
    ASSERT_GT(y, 0);
    const Block* shared = chunk.Slot(x, y - 1, z).get();
    // The call takes world coordinates, so z becomes 30 + 4 = 34; x needs no shift because the
    // chunk starts at 0.
    world->SetBlockFromUser(x, y, 30 + z, MakeRef<BlockAir>());
    EXPECT_TRUE(chunk.Slot(x, y, z)->changed);
    // The shared air must not be the one marked as changed: the mark would then show on the other
    // cells that hold it, and they would count as changed too.
    EXPECT_NE(chunk.Slot(x, y, z).get(), SharedBlock<BlockAir>().get());
    EXPECT_EQ(chunk.Slot(x, y - 1, z).get(), shared);
    EXPECT_FALSE(shared->changed);
    const Save save(chunk);
    ASSERT_EQ(save.blocks.size(), 1u);
    // Saved positions are local to the chunk: z is 4 here, not 34.
    EXPECT_EQ(save.blocks.front().first, WorldPos(x, y, z));
}

// Steps from the same point each time, so the 600 samples do not drift. Seeding first makes the
// result repeatable, as this test has no fixture.
TEST(RuWormTest, StepsByMinusOneZeroOrOnePerAxis) {
    engine::Random::InitState(7);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 600; ++i) {
        glm::vec3 from{0.5f, 20.0f, -3.0f};
        glm::vec3 step = RuWorm::RandomNextPos(from) - from;
        for (int axis = 0; axis < 3; ++axis) {
            // Exact comparison works because the start values and their neighbours one step away
            // are held exactly in a float.
            ASSERT_TRUE(step[axis] == -1.0f || step[axis] == 0.0f || step[axis] == 1.0f);
            ++seen[static_cast<int>(step[axis]) + 1];
        }
    }
    // The three axes give 1800 samples, about 600 per step if the steps are equally likely; 100
    // only rules out a step that is missing or very rare.
    for (int count : seen)
        EXPECT_GT(count, 100);
}

TEST(TerrainNoiseTest, FloorsScaledNoiseAndNegativeRangesStayAtOrBelowZero) {
    // Integer lattice points read exactly 0.5.
    EXPECT_EQ(TerrainGen::GetNoise(0, 0, 0, 1.0f, 10.0f), 5);
    EXPECT_EQ(TerrainGen::GetNoise(3, -4, 2, 1.0f, -9.0f), -5); // floor(-4.5), not -4
    for (int x = -300; x < 300; x += 7)
        for (int y = -300; y < 300; y += 11) {
            for (float max : {-1.0f, -7.5f, -40.0f})
                ASSERT_LE(TerrainGen::GetNoise(x, y, 1337, 0.035f, max), 0);
            // A negative range is used because cutting off the fraction and rounding down agree
            // for positive values; only below zero does the difference show.
            float raw = TerrainGen::GetNoiseFloat(x, y, 1337, 0.035f, -13.0f);
            ASSERT_EQ(TerrainGen::GetNoise(x, y, 1337, 0.035f, -13.0f),
                      static_cast<int>(std::floor(raw)));
        }
}
