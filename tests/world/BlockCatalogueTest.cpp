/*
 * Checks the block types, the blocks made from them, and the catalogue that sets each placeable
 * type's category and unlock price. The tables at the top and FixedCategories hold the expected
 * answers independently of the catalogue, and the tests walk every type value so that a newly
 * added type cannot go unnoticed. Most tests need no scene; those that touch preferences,
 * rendering or models use CatalogueEntryTest, which gives each test its own folder on disk. Adding
 * a type means updating the fixed counts 118, 119 and 112 along with the tables.
 */
#include "world/BlockCatalogue.h"

#include "blocks/BlockDoor.h"
#include "blocks/BlockFence.h"
#include "blocks/BlockHalfRoof.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockPoop.h"
#include "blocks/BlockRainbow.h"
#include "blocks/BlockStairs.h"
#include "blocks/BlockTorch.h"
#include "blocks/BlockTorchWall.h"
#include "blocks/BlockTrapdoor.h"
#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/ShapedWorldFixture.h"
#include "blocks/StartTileBlocks.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "world/BlockAir.h"
#include "world/BlockFactory.h"
#include "world/BlockMatMover.h"
#include "world/BlockObj.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <typeindex>

namespace {

using T = BlockType;

// Pairs a type with the exact class expected for it. type_index wraps type_info so that it can be
// stored and compared. The class does not always follow from the type's name: Stone gives
// BlockSnow, and Teleport and None give BlockAir.
struct KindCase {
    BlockType type;
    std::type_index kind;
};

// The class of every member that is not a start-tile cube.
const KindCase kKinds[] = {
    {T::Air, typeid(BlockAir)},
    {T::Leaves, typeid(BlockLeaves)},
    {T::Bark, typeid(BlockBark)},
    {T::GrassPlant, typeid(BlockCrabGrass)},
    {T::FlowerPlant, typeid(BlockFlower)},
    {T::GrassBlock, typeid(BlockGrass)},
    {T::Sand, typeid(BlockSand)},
    {T::Torch, typeid(BlockTorch)},
    {T::Fence, typeid(BlockFence)},
    {T::Stone, typeid(BlockSnow)},
    {T::Glass, typeid(BlockGlass)},
    {T::Door, typeid(BlockDoor)},
    {T::Trapdoor, typeid(BlockTrapdoor)},
    {T::Fairy, typeid(BlockFairyFlower)},
    {T::Rainbow, typeid(BlockRainbow)},
    {T::Stairs, typeid(BlockStairs)},
    {T::Ladder, typeid(BlockLadder)},
    {T::Poop, typeid(BlockPoop)},
    {T::HalfRoof, typeid(BlockHalfRoof)},
    {T::Roof, typeid(BlockRoof)},
    {T::AutumLeaves, typeid(BlockAutumLeaves)},
    {T::SandBrick, typeid(BlockSandBrick)},
    {T::SandCobble, typeid(BlockSandCobble)},
    {T::Wood, typeid(BlockWood)},
    {T::StoneCobble, typeid(BlockStoneCobble)},
    {T::StoneBrick, typeid(BlockStoneBrick)},
    {T::Crate, typeid(BlockCrate)},
    {T::DoorBlue, typeid(BlockDoorBlue)},
    {T::DoorGreen, typeid(BlockDoorGreen)},
    {T::DoorYellow, typeid(BlockDoorYellow)},
    {T::DoorPink, typeid(BlockDoorPink)},
    {T::DoorPurple, typeid(BlockDoorPurple)},
    {T::Daffodil, typeid(BlockDaffodil)},
    {T::Wheat, typeid(BlockWheat)},
    {T::Daisy, typeid(BlockDaisy)},
    {T::Bluebell, typeid(BlockBluebell)},
    {T::Corn, typeid(BlockCorn)},
    {T::Rose, typeid(BlockRose)},
    {T::Seaweed, typeid(BlockSeaweed)},
    {T::SeaweedSeahorse, typeid(BlockSeaweedSeahorse)},
    {T::SeaweedFish, typeid(BlockSeaweedFish)},
    {T::Water, typeid(BlockWater)},
    {T::WallTorch, typeid(BlockTorchWall)},
    {T::Lava, typeid(BlockLava)},
    {T::Obsidian, typeid(BlockObsidian)},
    {T::Gravel, typeid(BlockGravel)},
    {T::GravelGrass, typeid(BlockGravelGrass)},
    {T::Teleport, typeid(BlockAir)},
    {T::None, typeid(BlockAir)},
};

// The start tile is the cell the cube shows on its upper face; the class decides how the other
// faces are derived from it.
struct StartTileCase {
    BlockType type;
    std::type_index kind;
    Tile start;
};

// A sample of 22 start-tile cubes, not the full set. The types left out are only checked for being
// some StartTileCube.
const StartTileCase kStartTiles[] = {
    {T::MetalSilver, typeid(BlockMetal), {6, 1}},
    {T::BrickSilver, typeid(BlockBrick), {6, 2}},
    {T::BaseSilver, typeid(BlockBase), {6, 3}},
    {T::BaseRed, typeid(BlockBase), {6, 9}},
    {T::MetalOrange, typeid(BlockMetal), {6, 10}},
    {T::BaseGreen, typeid(BlockBase), {6, 18}},
    {T::MetalBlue, typeid(BlockMetal), {12, 0}},
    {T::BaseBlue, typeid(BlockBase), {12, 2}},
    {T::BrickPeach, typeid(BlockBrick), {12, 10}},
    {T::BaseBrown, typeid(BlockBase), {12, 14}},
    {T::MulticolourHor, typeid(BlockBrick), {12, 15}},
    {T::MulticolourVer, typeid(BlockBase), {12, 16}},
    {T::WoolBlack, typeid(BlockBase), {24, 12}},
    {T::WoolBlue, typeid(BlockBase), {24, 16}},
    {T::CrosshatchWhite, typeid(BlockBase), {30, 9}},
    {T::CrosshatchBurgundy, typeid(BlockBase), {30, 18}},
    {T::SparkleRed, typeid(BlockSparkle), {36, 0}},
    {T::SparkleBlack, typeid(BlockSparkle), {36, 8}},
    {T::GemGreen, typeid(BlockGem), {42, 0}},
    {T::GemOrange, typeid(BlockGem), {42, 5}},
    {T::ScaleBlack, typeid(BlockScale), {42, 8}},
    {T::ScaleGreen, typeid(BlockScale), {42, 12}},
};

// Stands in for the image widget the inventory shows icons on.
struct IconImage {
    // CreateMenuIcon stores the rendered icon here, so the tests can compare it with the entry's
    // own render texture.
    std::shared_ptr<const engine::Texture> texture;
};

// The entry is a plain local without a game object and is gone when the function returns, so
// making a block must depend on the type alone and the block must not need its entry afterwards.
BlockRef Equip(BlockType type) {
    BlockObj entry;
    entry.type = type;
    return entry.GetEquippedBlock();
}

TEST(BlockTypeTest, MembersHaveTheirValuesAndNames) {
    // Spot checks along the enum: a member inserted or removed before one of these shifts its
    // number and fails here.
    EXPECT_EQ(static_cast<int>(T::AutumLeaves), 20);
    EXPECT_EQ(static_cast<int>(T::MetalOrange), 47);
    EXPECT_EQ(static_cast<int>(T::GemGreen), 102);
    EXPECT_EQ(static_cast<int>(T::None), 118);
    std::set<std::string_view> names;
    for (int v = 0; v < kBlockTypeCount; ++v) {
        std::string_view name = BlockTypeName(static_cast<BlockType>(v));
        ASSERT_FALSE(name.empty()) << v;
        names.insert(name);
        // Name and value must convert both ways, so a name parsed back gives the value it came
        // from.
        EXPECT_EQ(ParseBlockType(name), static_cast<BlockType>(v));
    }
    // A set drops duplicates, so 119 names for the values 0 to 118 means that no two types share
    // one.
    EXPECT_EQ(names.size(), 119u);
    EXPECT_EQ(BlockTypeName(T::SeaweedSeahorse), "SeaweedSeahorse");
    EXPECT_EQ(BlockTypeName(T::CrosshatchBurgundy), "CrosshatchBurgundy");
    // 119 is the first value past the end and must give an empty name instead of reading beyond
    // the names.
    EXPECT_TRUE(BlockTypeName(static_cast<BlockType>(119)).empty());
    EXPECT_EQ(BlockCategoryName(BlockCategory::House), "House");
    EXPECT_EQ(ParseBlockCategory("None"), BlockCategory::None);
    // Parsing is case sensitive: "House" is a category name, and "house" yields no value.
    EXPECT_FALSE(ParseBlockCategory("house"));
}

TEST(GetEquippedBlockTest, EveryTypeMakesItsClassWithItsConstructionValues) {
    // Collects the types handled by kKinds, so that the loop at the end can demand a start-tile
    // cube for all the others.
    std::set<int> covered;
    for (const KindCase& c : kKinds) {
        BlockRef block = Equip(c.type);
        // The next line dereferences the block, so a null one has to stop the test here.
        ASSERT_TRUE(block);
        // typeid on the dereferenced block gives its exact class. A dynamic_cast would also accept
        // a derived class and so miss a type that builds a more specialised block than it should.
        EXPECT_EQ(std::type_index(typeid(*block)), c.kind) << BlockTypeName(c.type);
        EXPECT_TRUE(block->changed);
        covered.insert(static_cast<int>(c.type));
    }
    for (const StartTileCase& c : kStartTiles) {
        BlockRef block = Equip(c.type);
        EXPECT_EQ(std::type_index(typeid(*block)), c.kind) << BlockTypeName(c.type);
        EXPECT_EQ(block->TexturePosition(Direction::up), c.start) << BlockTypeName(c.type);
    }
    // Every other member is a start-tile cube whose cells run along its row.
    for (int v = 0; v < kBlockTypeCount; ++v) {
        if (covered.contains(v))
            continue;
        // With 49 types in kKinds, 70 of the 119 reach this cast, among them the 22 sampled above.
        // The cast accepts any class derived from StartTileCube.
        auto* cube = dynamic_cast<StartTileCube*>(Equip(static_cast<BlockType>(v)).get());
        EXPECT_TRUE(cube) << BlockTypeName(static_cast<BlockType>(v));
    }
    EXPECT_FLOAT_EQ(Equip(T::Torch)->halfVoxSizeX, 0.1f);
    EXPECT_FLOAT_EQ(dynamic_cast<BlockWater*>(Equip(T::Water).get())->waterHeightMod, -0.2f);
}

TEST(GetEquippedBlockTest, OutOfRangeTypesGiveAirAndEveryCallANewBlock) {
    // One value below the range, the first one above it and one far above it. All must fall back
    // to air instead of a null block.
    for (int v : {-1, 119, 1000})
        EXPECT_TRUE(dynamic_cast<BlockAir*>(Equip(static_cast<BlockType>(v)).get())) << v;
    BlockObj entry;
    entry.type = T::Fence;
    // Both blocks are alive when their addresses are compared, so different addresses prove that
    // there are two objects and not one shared instance.
    BlockRef a = entry.GetEquippedBlock(), b = entry.GetEquippedBlock();
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(a->changed && b->changed);
}

TEST(GetEquippedBlockTest, BaseBlueShowsItsUpAndNorthTiles) {
    BlockRef block = Equip(T::BaseBlue);
    ASSERT_TRUE(dynamic_cast<BlockBase*>(block.get()));
    EXPECT_EQ(block->TexturePosition(Direction::up), (Tile{12, 2}));
    // The side tile lies two cells along the same row from the start tile, 12 + 2 = 14, so the
    // upper face and the sides look different.
    EXPECT_EQ(block->TexturePosition(Direction::north), (Tile{14, 2}));
}

// Points the engine's paths at a temporary folder and clears the preferences around each test, so
// that unlock flags neither come from the user's real data nor pass from one test to the next.
class CatalogueEntryTest : public ShapedWorldTest {
protected:
    void SetUp() override {
        ShapedWorldTest::SetUp();
        // The process id and the test name keep runs going on at the same time from sharing a
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("hh_catalogue_" + std::to_string(::getpid()) + "_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Process ids are reused, so a folder left by an earlier run that was cut short may still
        // be there.
        std::filesystem::remove_all(folder_);
        engine::Paths::SetRoot(folder_);
        engine::Preferences::Reset();
    }
    void TearDown() override {
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        // The folder is deleted only after the paths point elsewhere again, and the base fixture
        // goes last, in the reverse order of SetUp.
        std::filesystem::remove_all(folder_);
        ShapedWorldTest::TearDown();
    }
    std::filesystem::path folder_;
};

TEST_F(CatalogueEntryTest, UnlockedWhenTheTypesFlagIsExactlyOne) {
    BlockObj entry;
    entry.type = T::Door;
    entry.videosToUnlock = 5;
    EXPECT_FALSE(entry.CheckIfUnlocked()) << "missing key";
    // The flag is stored under the type's name. Any value other than 1 counts as locked, so 2 must
    // not unlock the door.
    engine::Preferences::SetInt("Door", 2);
    EXPECT_FALSE(entry.CheckIfUnlocked());
    engine::Preferences::SetInt("Door", 1);
    EXPECT_TRUE(entry.CheckIfUnlocked());
    // Changing the type changes the key that is looked up. DoorBlue has no flag of its own, so the
    // entry is locked again although Door is unlocked.
    entry.type = T::DoorBlue;
    EXPECT_FALSE(entry.CheckIfUnlocked());
    // The test stores no progress, so all 5 videos are still to be watched.
    EXPECT_EQ(entry.GetVideosUntilUnlock(), 5);
}

TEST_F(CatalogueEntryTest, TheIconIsRenderedOnceAndReused) {
    int built = 0;
    engine::GameObject* holder = engine::GameObject::Create("Entry");
    auto& entry = holder->AddComponent<BlockObj>();
    entry.type = T::Crate;
    // The factory counts its calls, so the test can tell a reused icon from one that was built
    // again and happens to look the same.
    entry.model = [&built](engine::GameObject* parent) {
        ++built;
        return engine::GameObject::Create("Crate model", parent);
    };
    auto& camera = engine::GameObject::Create("Icon camera")->AddComponent<engine::Camera>();
    IconImage first, second;
    entry.CreateMenuIcon(camera, first);
    ASSERT_TRUE(entry.rt);
    EXPECT_EQ(entry.rt->width(), 256);
    EXPECT_EQ(entry.rt->height(), 256);
    EXPECT_EQ(entry.rt->depthBits(), 16);
    EXPECT_EQ(camera.targetTexture(), entry.rt);
    EXPECT_EQ(entry.rt->renderCount(), 1);
    EXPECT_EQ(first.texture, entry.rt);
    // The probe object is created only to reach the scene. The model must already be gone without
    // a frame having run, or it could show up in the game or in the next icon.
    EXPECT_FALSE(engine::GameObject::Create("probe")->scene()->FindRoot("Crate model"))
        << "the model instance is gone at once";

    // Holding a reference keeps the first texture alive, so a replacement could not turn up at the
    // same address and pass for it.
    std::shared_ptr<engine::RenderTexture> icon = entry.rt;
    // The call hands back the very image it was given, also when the icon is reused.
    EXPECT_EQ(&entry.CreateMenuIcon(camera, second), &second);
    EXPECT_EQ(second.texture, icon);
    EXPECT_EQ(entry.rt, icon);
    EXPECT_EQ(icon->renderCount(), 1) << "a second request renders nothing";
    EXPECT_EQ(built, 1);
}

// One XPos step stands for six cells and one YPos step for one row, each cell or row being 1/60 of
// the texture. XPos 2 gives 12/60 = 0.2 and YPos 6 gives 6/60 = 0.1, which is negated for y.
TEST_F(CatalogueEntryTest, MatMoverShiftsItsOwnMaterialBySixCellGroupsAndRows) {
    engine::GameObject* model = engine::GameObject::Create("Model");
    auto shared = engine::Materials::SolidBlocks();
    auto& renderer = model->AddComponent<engine::MeshRenderer>(shared);
    auto& mover = model->AddComponent<BlockMatMover>();
    mover.renderer = &renderer;
    mover.XPos = 2;
    mover.YPos = 6;
    // The mover does its work during a frame, so the offset can only be read after one has run.
    RunFrames(1);
    glm::vec2 offset = renderer.material().mainTextureOffset();
    EXPECT_FLOAT_EQ(offset.x, 0.2f);
    EXPECT_FLOAT_EQ(offset.y, -0.1f);
    EXPECT_EQ(shared->mainTextureOffset(), glm::vec2(0.0f)) << "other renderers keep theirs";
}

// The categories the catalogue table fixes; the rest have no entry.
std::map<BlockType, BlockCategory> FixedCategories() {
    std::map<BlockType, BlockCategory> fixed;
    // These seven types are left out, so 119 - 7 = 112 remain, the size the catalogue test
    // expects.
    const std::set<BlockType> unfixed = {
        T::Air, T::Seaweed, T::SeaweedSeahorse, T::SeaweedFish, T::Water, T::Teleport, T::None};
    for (int v = 0; v < kBlockTypeCount; ++v) {
        auto type = static_cast<BlockType>(v);
        if (unfixed.contains(type))
            continue;
        // Basic is the default, so a new type that no rule below mentions is expected in the
        // catalogue as Basic.
        BlockCategory category = BlockCategory::Basic;
        BlockRef block = CreateBlock(type);
        if (block->IsGrass() || type == T::Leaves || type == T::AutumLeaves)
            category = BlockCategory::Flower;
        fixed[type] = category;
    }
    // From here on the assignments overwrite the categories set by the loop, so they have to come
    // after it.
    for (BlockType type : {T::Fairy, T::Rainbow, T::Poop, T::Lava, T::Obsidian})
        fixed[type] = BlockCategory::Special;
    // This range and the two after it include both ends and follow the enum's order. A member
    // inserted between the ends becomes Special without being named here.
    for (int v = static_cast<int>(T::MulticolourHor); v <= static_cast<int>(T::SparkleBlack); ++v)
        fixed[static_cast<BlockType>(v)] = BlockCategory::Special;
    for (int v = static_cast<int>(T::GemGreen); v <= static_cast<int>(T::GemOrange); ++v)
        fixed[static_cast<BlockType>(v)] = BlockCategory::Special;
    for (int v = static_cast<int>(T::ScaleBlack); v <= static_cast<int>(T::ScaleGreen); ++v)
        fixed[static_cast<BlockType>(v)] = BlockCategory::Special;
    for (BlockType type :
         {T::Torch, T::Fence, T::Door, T::Trapdoor, T::Stairs, T::Ladder, T::HalfRoof, T::Roof,
          T::DoorBlue, T::DoorGreen, T::DoorYellow, T::DoorPink, T::DoorPurple, T::WallTorch})
        fixed[type] = BlockCategory::House;
    return fixed;
}

TEST(BlockCatalogueTest, OneEntryPerPlaceableKindInItsCategory) {
    std::map<BlockType, BlockCategory> expected = FixedCategories();
    EXPECT_EQ(expected.size(), 112u);
    std::map<BlockType, BlockCategory> found;
    for (const CatalogueEntry& entry : BlockCatalogue::Entries()) {
        // emplace leaves an existing key alone and returns false in second, so a type listed twice
        // is reported instead of quietly merged.
        EXPECT_TRUE(found.emplace(entry.type, entry.category).second)
            << "twice: " << BlockTypeName(entry.type);
    }
    // Comparing whole maps finds missing types, surplus types and wrong categories in one step.
    EXPECT_EQ(found, expected);
}

TEST(BlockCatalogueTest, EveryVideoOfACategoryUnlocksOneToFourEntries) {
    // The only entries that are free from the start; every other entry must cost at least one
    // video.
    const std::set<BlockType> starters = {T::GrassBlock, T::Sand, T::Gravel, T::GravelGrass};
    // For each category, the number of entries per price. The inner map is sorted by price, which
    // the gap check below relies on.
    std::map<BlockCategory, std::map<int, int>> perThreshold;
    for (const CatalogueEntry& entry : BlockCatalogue::Entries()) {
        if (starters.contains(entry.type)) {
            EXPECT_EQ(entry.videosToUnlock, 0) << BlockTypeName(entry.type);
            continue;
        }
        EXPECT_GE(entry.videosToUnlock, 1) << BlockTypeName(entry.type);
        ++perThreshold[entry.category][entry.videosToUnlock];
    }
    for (const auto& [category, counts] : perThreshold) {
        int expectedThreshold = 1;
        for (const auto& [threshold, count] : counts) {
            // Prices must run 1, 2, 3 and so on without a hole. For prices 1, 2, 4 the third step
            // compares 4 with 3 and fails. A price that is present has at least one entry, so only
            // the upper limit of 4 needs its own check.
            EXPECT_EQ(threshold, expectedThreshold++) << BlockCategoryName(category) << ": a gap";
            EXPECT_LE(count, 4) << BlockCategoryName(category) << " at " << threshold;
        }
    }
}

TEST(BlockCatalogueTest, SortedByPriceTheTabPicturesFallInTheirCategories) {
    std::vector<CatalogueEntry> sorted(BlockCatalogue::Entries().begin(),
                                       BlockCatalogue::Entries().end());
    // The stable sort keeps catalogue order among entries of equal price, so the positions checked
    // below depend on that order as well as on the prices.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.videosToUnlock < b.videosToUnlock;
    });
    // The four starters are the only entries priced 0, so they fill the first four places.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)].videosToUnlock, 0);
    EXPECT_EQ(sorted[1].category, BlockCategory::Basic);
    // Positions 1, 6, 10 and 13 are fixed picks, one per category. Changing a price or moving an
    // entry among others of the same price can put a different category there.
    EXPECT_EQ(sorted[6].category, BlockCategory::Special);
    EXPECT_EQ(sorted[10].category, BlockCategory::Flower);
    EXPECT_EQ(sorted[13].category, BlockCategory::House);
}

TEST_F(CatalogueEntryTest, EveryEntryBuildsItsModelAndItsEntryObject) {
    engine::GameObject* catalogue = engine::GameObject::Create("Catalogue");
    std::vector<BlockObj*> entries = BlockCatalogue::Instantiate(*catalogue);
    ASSERT_EQ(entries.size(), BlockCatalogue::Entries().size());
    // Counted after the entries exist but before any model is built, so only what the models add
    // or leave behind can change it.
    std::size_t listed = BlockFence::Fences().size();
    for (BlockObj* entry : entries) {
        EXPECT_EQ(entry->gameObject().name(), BlockTypeName(entry->type));
        // Each factory is called without a parent, so it must be able to build a model that stands
        // on its own.
        engine::GameObject* model = entry->model(nullptr);
        ASSERT_TRUE(model) << BlockTypeName(entry->type);
        EXPECT_TRUE(model->GetComponentInChildren<engine::MeshRenderer>())
            << BlockTypeName(entry->type) << " shows nothing";
        // Destroying at once, not at the end of a frame, lets the checks after the loop see the
        // final state without running one.
        engine::DestroyImmediate(model);
    }
    EXPECT_EQ(BlockFence::Fences().size(), listed) << "the fence model leaves no post behind";
    // No root object called "Model chunk" may be left in the scene once the models are gone.
    EXPECT_EQ(engine::GameObject::Create("probe")->scene()->FindRoot("Model chunk"), nullptr);
}

} // namespace
