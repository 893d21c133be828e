/*
 * Tells the code that reads and writes save records which classes exist, under what names, with
 * which members and how to make an instance. Registry builds the table once, and the same table
 * serves decoding, encoding and the defaults the packer takes. Most block classes go through small
 * templates that differ only in the fields they add to those of Block; Block itself, fire and the
 * creatures are declared by hand. The packer matches a dump by the quoted names, so they must stay
 * even if a C++ class or member is renamed.
 */
#include "persistence/SavedClasses.h"

#include "blocks/BlockDoor.h"
#include "blocks/BlockFence.h"
#include "blocks/BlockFire.h"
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
#include "blocks/StartTileBlocks.h"
#include "creatures/Creature.h"
#include "persistence/RefCodec.h" // before any class with counted fields is declared
#include "persistence/Save.h"
#include "world/BlockAir.h"
#include "world/BlockNull.h"

#include <algorithm>

using engine::nrbf::ClassRegistry;
using engine::nrbf::kGameLibrary;

namespace {

// A fire read from a file is an object of the record, not a burning fire: it stays off the list
// of live fires that its constructor joins.
void* MakeHeldStoredFire() {
    // The retain makes the returned pointer a holder in its own right. It has to come before the
    // erase: the list's entry and the temporary Ref both let go of the fire below, and with no
    // other holder that would destroy it.
    auto* fire = new BlockFire(nullptr);
    fire->RetainRef();
    auto& list = BlockFire::FireList;
    list.erase(std::remove(list.begin(), list.end(), Ref<BlockFire>(fire)), list.end());
    return fire;
}
// ReleaseHeld as the deleter gives back the one count taken above instead of deleting, so a Ref
// elsewhere can outlive this pointer.
std::shared_ptr<void> MakeStoredFire() {
    return std::shared_ptr<void>(MakeHeldStoredFire(), &ReleaseHeld<BlockFire>);
}

// Every block class names Block as its base, as the stored files do, whatever helper classes sit
// between them here.
template <class T>
engine::nrbf::ClassBuilder<T> BlockClass(ClassRegistry& registry, std::string_view name) {
    auto builder = registry.Class<T>(name, kGameLibrary);
    // Registers two ways to make an instance: the factory, and the counted pair, where each
    // MakeHeld is matched by a ReleaseHeld. Returning the builder lets callers chain further
    // fields.
    builder.template Base<Block>().Factory(&MakeCounted<T>).Counted(&MakeHeld<T>, &ReleaseHeld<T>);
    return builder;
}

template <class T>
void PlainBlock(ClassRegistry& registry, std::string_view name) {
    BlockClass<T>(registry, name);
}

template <class T>
void StartTileBlock(ClassRegistry& registry, std::string_view name) {
    BlockClass<T>(registry, name)
        .template Field<std::int32_t>("startX", &T::startX)
        .template Field<std::int32_t>("startY", &T::startY);
}

template <class T>
void TurnedBlock(ClassRegistry& registry, std::string_view name) {
    BlockClass<T>(registry, name).template Field<std::int32_t>("yRot", &T::yRot);
}

template <class T>
void StepBlock(ClassRegistry& registry, std::string_view name) {
    BlockClass<T>(registry, name)
        .template Field<WorldPos>("pos", &T::pos)
        .template Field<std::int32_t>("yRot", &T::yRot)
        .template Field<float>("thirdVoxSize", &T::thirdVoxSize);
}

} // namespace

// The static local makes the first call build the table and later calls return the same one; C++
// lets only one thread run the initialiser.
const ClassRegistry& SavedClasses::Registry() {
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        r.ValueType<WorldPos>("WorldPos", kGameLibrary)
            .Field("x", &WorldPos::x)
            .Field("y", &WorldPos::y)
            .Field("z", &WorldPos::z);
        DeclareBlocks(r);
        DeclareCreatures(r);
        r.Class<Save>("Save", kGameLibrary)
            .Field("blocks", &Save::blocks)
            .Field("creatures", &Save::creatures);
        return r;
    }();
    return registry;
}

// A block class needs a declaration here before a dump can name it: the packer refuses a class the
// registry does not find.
void SavedClasses::DeclareBlocks(ClassRegistry& r) {
    // "Block" is also the class of plain stone.
    r.Class<Block>("Block", kGameLibrary)
        .Factory(&MakeCounted<Block>)
        .Counted(&MakeHeld<Block>, &ReleaseHeld<Block>)
        .Field("changed", &Block::changed)
        .Field("isFire", &Block::isFire)
        .Field("halfVoxSizeX", &Block::halfVoxSizeX)
        .Field("halfVoxSizeY", &Block::halfVoxSizeY);

    PlainBlock<BlockAir>(r, "BlockAir");
    PlainBlock<BlockNull>(r, "BlockNull");
    PlainBlock<BlockGlass>(r, "BlockGlass");
    PlainBlock<BlockGrass>(r, "BlockGrass");
    PlainBlock<BlockLeaves>(r, "BlockLeaves");
    PlainBlock<BlockWood>(r, "BlockWood");
    PlainBlock<BlockSand>(r, "BlockSand");
    PlainBlock<BlockSnow>(r, "BlockSnow");
    PlainBlock<BlockGravel>(r, "BlockGravel");
    PlainBlock<BlockRoof>(r, "BlockRoof");
    PlainBlock<BlockBark>(r, "BlockBark");
    PlainBlock<BlockSandBrick>(r, "BlockSandBrick");
    PlainBlock<BlockSandCobble>(r, "BlockSandCobble");
    PlainBlock<BlockRockyEarth>(r, "BlockRockyEarth");
    PlainBlock<BlockGravelGrass>(r, "BlockGravelGrass");
    PlainBlock<BlockSnowGrass>(r, "BlockSnowGrass");
    // The spelling is part of the stored name, so it has to stay as it is for existing records to
    // match.
    PlainBlock<BlockAutumLeaves>(r, "BlockAutumLeaves");
    PlainBlock<BlockStoneCobble>(r, "BlockStoneCobble");
    PlainBlock<BlockStoneBrick>(r, "BlockStoneBrick");
    PlainBlock<BlockCrate>(r, "BlockCrate");
    PlainBlock<BlockLava>(r, "BlockLava");
    PlainBlock<BlockLavaSmoke>(r, "BlockLavaSmoke");
    PlainBlock<BlockObsidian>(r, "BlockObsidian");
    PlainBlock<BlockCrabGrass>(r, "BlockCrabGrass");
    PlainBlock<BlockFlower>(r, "BlockFlower");
    PlainBlock<BlockFairyFlower>(r, "BlockFairyFlower");
    PlainBlock<BlockSeaweed>(r, "BlockSeaweed");
    PlainBlock<BlockSeaweedFish>(r, "BlockSeaweedFish");
    PlainBlock<BlockSeaweedSeahorse>(r, "BlockSeaweedSeahorse");
    PlainBlock<BlockDaffodil>(r, "BlockDaffodil");
    PlainBlock<BlockWheat>(r, "BlockWheat");
    PlainBlock<BlockDaisy>(r, "BlockDaisy");
    PlainBlock<BlockBluebell>(r, "BlockBluebell");
    PlainBlock<BlockCorn>(r, "BlockCorn");
    PlainBlock<BlockRose>(r, "BlockRose");
    PlainBlock<BlockTorch>(r, "BlockTorch");
    PlainBlock<BlockPoop>(r, "BlockPoop");

    StartTileBlock<BlockBase>(r, "BlockBase");
    StartTileBlock<BlockBrick>(r, "BlockBrick");
    StartTileBlock<BlockCrosshatch>(r, "BlockCrosshatch");
    StartTileBlock<BlockGem>(r, "BlockGem");
    StartTileBlock<BlockMetal>(r, "BlockMetal");
    StartTileBlock<BlockMulticolour>(r, "BlockMulticolour");
    StartTileBlock<BlockScale>(r, "BlockScale");
    StartTileBlock<BlockSparkle>(r, "BlockSparkle");
    StartTileBlock<BlockWool>(r, "BlockWool");

    TurnedBlock<BlockDoor>(r, "BlockDoor");
    TurnedBlock<BlockDoorBlue>(r, "BlockDoorBlue");
    TurnedBlock<BlockDoorGreen>(r, "BlockDoorGreen");
    TurnedBlock<BlockDoorPink>(r, "BlockDoorPink");
    TurnedBlock<BlockDoorPurple>(r, "BlockDoorPurple");
    TurnedBlock<BlockDoorYellow>(r, "BlockDoorYellow");
    TurnedBlock<BlockLadder>(r, "BlockLadder");
    TurnedBlock<BlockRainbow>(r, "BlockRainbow");
    TurnedBlock<BlockTorchWall>(r, "BlockTorchWall");
    TurnedBlock<BlockTrapdoor>(r, "BlockTrapdoor");

    // Its members match none of the templates above, so the fields are chained onto BlockClass
    // directly, as for BlockWater.
    BlockClass<BlockFence>(r, "BlockFence")
        .Field("targetFence", &BlockFence::targetFence)
        .Field("previousFence", &BlockFence::previousFence)
        .Field("pos", &BlockFence::pos)
        .Field("fencePanelHeight", &BlockFence::fencePanelHeight);
    StepBlock<BlockHalfRoof>(r, "BlockHalfRoof");
    StepBlock<BlockStairs>(r, "BlockStairs");
    BlockClass<BlockWater>(r, "BlockWater").Field("waterHeightMod", &BlockWater::waterHeightMod);
    // Does not use BlockClass, whose MakeCounted and MakeHeld would leave the new fire on
    // FireList. Both routes need the stored form: even the default instance the packer encodes for
    // its field values would otherwise count as burning.
    r.Class<BlockFire>("BlockFire", kGameLibrary)
        .Base<Block>()
        .Factory(&MakeStoredFire)
        .Counted(&MakeHeldStoredFire, &ReleaseHeld<BlockFire>)
        .Field("overrideBlock", &BlockFire::overrideBlock)
        .Field("yRot", &BlockFire::yRot);
}

void SavedClasses::DeclareCreatures(ClassRegistry& r) {
    // The plus sign is the platform's mark for a nested type. The packer finds this entry by that
    // name to tell an enumeration, given as a number, from a struct.
    r.Enum<Creature::CreatureType>("Creature+CreatureType", kGameLibrary);
    r.Class<Creature>("Creature", kGameLibrary)
        .Field("Type", &Creature::Type)
        .Field("CreatureName", &Creature::CreatureName)
        .Field("HasBeenMaxHappiness", &Creature::HasBeenMaxHappiness)
        .Field("worldPos", &Creature::worldPos)
        .Field("happiness", &Creature::happiness, engine::nrbf::Access::Protected);
    // Neither adds a member, so the class name is what sets a pony apart from a dragon; the Type
    // of a pony record does not, as PresetPony stores SpyroDragon.
    r.Class<Dragon>("Dragon", kGameLibrary).Base<Creature>();
    r.Class<Pony>("Pony", kGameLibrary).Base<Creature>();
}
