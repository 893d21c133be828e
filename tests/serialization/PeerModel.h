/*
 * Declares block and creature structs, describes them to a class registry and builds six graphs
 * from them to put through the codec. BuildScenario picks a builder by name, and the Save it
 * returns goes with Registry() to the encoder or the writer. Macro lists hold the names of the
 * simpler block classes, so one list yields both the structs and their registration. Some graphs
 * hold rings of shared pointers, so BreakLinks has to run after a Save has been dumped or written:
 * it clears the links those steps need.
 */
#pragma once

// The C++ twin of tests/peer/Model.cs and Scenarios.cs: the saved classes declared through the
// class registry, and the same scenario graphs. Header-only so the codec benchmark can use it.

#include "engine/serialization/ObjectCodec.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace peer {

// An aggregate, so the builders can write positions as brace lists. It serves as the key of a
// saved entry and as a field inside blocks and creatures, and the two need not agree.
struct WorldPos {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
};

// The virtual destructor makes the type polymorphic, which BreakLinks needs for its dynamic_cast
// to BlockFence and BlockFire.
struct Block {
    virtual ~Block() = default;
    bool changed = true;
    bool isFire = false;
    float halfVoxSizeX = 0.5f;
    float halfVoxSizeY = 0.5f;
};

// A list applies X to its names with nothing in between, so the macro passed in must bring its own
// punctuation, as PEER_PLAIN does with its closing semicolon. A name added here gets a struct and
// a registry entry.
#define PEER_PLAIN_BLOCKS(X)                                                                       \
    X(BlockAir)                                                                                    \
    X(BlockNull)                                                                                   \
    X(BlockGlass)                                                                                  \
    X(BlockGrass)                                                                                  \
    X(BlockLeaves) X(BlockWood) X(BlockSand) X(BlockSnow) X(BlockGravel) X(BlockRoof) X(BlockBark) \
        X(BlockSandBrick) X(BlockSandCobble) X(BlockRockyEarth) X(BlockGravelGrass)                \
            X(BlockSnowGrass) X(BlockAutumLeaves) X(BlockStoneCobble) X(BlockStoneBrick)           \
                X(BlockCrate) X(BlockLava) X(BlockLavaSmoke) X(BlockObsidian) X(BlockCrabGrass)    \
                    X(BlockFlower) X(BlockFairyFlower) X(BlockSeaweed) X(BlockSeaweedFish)         \
                        X(BlockSeaweedSeahorse) X(BlockDaffodil) X(BlockWheat) X(BlockDaisy)       \
                            X(BlockBluebell) X(BlockCorn) X(BlockRose) X(BlockPoop)
// These classes gain startX and startY. A name may stand in one list only, or its struct would be
// defined twice.
#define PEER_START_TILE_BLOCKS(X)                                                                  \
    X(BlockBase)                                                                                   \
    X(BlockBrick)                                                                                  \
    X(BlockCrosshatch)                                                                             \
    X(BlockGem) X(BlockMetal) X(BlockMulticolour) X(BlockScale) X(BlockSparkle) X(BlockWool)
// These classes gain yRot. BlockHalfRoof, BlockStairs and BlockFire have a yRot too, but carry
// further fields and so are written out by hand.
#define PEER_ROTATED_BLOCKS(X)                                                                     \
    X(BlockDoor)                                                                                   \
    X(BlockDoorBlue)                                                                               \
    X(BlockDoorGreen)                                                                              \
    X(BlockDoorPink)                                                                               \
    X(BlockDoorPurple) X(BlockDoorYellow) X(BlockLadder) X(BlockRainbow) X(BlockTorchWall)         \
        X(BlockTrapdoor)

#define PEER_PLAIN(Name)                                                                           \
    struct Name : Block {};
#define PEER_START_TILE(Name)                                                                      \
    struct Name : Block {                                                                          \
        std::int32_t startX = 0;                                                                   \
        std::int32_t startY = 0;                                                                   \
    };
#define PEER_ROTATED(Name)                                                                         \
    struct Name : Block {                                                                          \
        std::int32_t yRot = 0;                                                                     \
    };
// Has to come after Block, which must be complete before the generated structs can derive from it.
PEER_PLAIN_BLOCKS(PEER_PLAIN)
PEER_START_TILE_BLOCKS(PEER_START_TILE)
PEER_ROTATED_BLOCKS(PEER_ROTATED)

struct BlockTorch : Block {
    // Assigned in the constructor because the field belongs to Block: declaring it again here
    // would hide it, and the registered Block::halfVoxSizeX would stay at 0.5.
    BlockTorch() { halfVoxSizeX = 0.1f; }
};

// The links own their targets, so fences that form a ring, or one that points at itself, stay in
// memory until BreakLinks cuts them.
struct BlockFence : Block {
    BlockFence() { halfVoxSizeX = 0.1f; }
    std::shared_ptr<BlockFence> targetFence;
    std::shared_ptr<BlockFence> previousFence;
    WorldPos pos;
    float fencePanelHeight = 0.1f;
};

struct BlockHalfRoof : Block {
    WorldPos pos;
    std::int32_t yRot = 0;
    float thirdVoxSize = 1.0f / 3.0f;
};

struct BlockStairs : Block {
    WorldPos pos;
    std::int32_t yRot = 0;
    float thirdVoxSize = 1.0f / 3.0f;
};

struct BlockWater : Block {
    float waterHeightMod = -0.2f;
};

struct BlockFire : Block {
    BlockFire() { isFire = true; }
    // Ownership is shared because the covered block can also be an entry of Save::blocks, as in
    // CyclesScenario.
    std::shared_ptr<Block> overrideBlock;
    std::int32_t yRot = 0;
};

struct Creature {
    // Two kinds have names, but the fixed underlying type lets the enum hold any int32 value. The
    // scenarios rely on that when they cast numbers such as 7 or 99 to it.
    enum class CreatureType : std::int32_t { SpyroDragon = 0, YellowDragon = 20 };
    virtual ~Creature() = default;
    CreatureType Type = CreatureType::SpyroDragon;
    // Optional, so that a null name stays distinct from an empty one; MixedScenario uses both.
    std::optional<std::string> CreatureName = "DRAGONNNY";
    bool HasBeenMaxHappiness = false;
    WorldPos worldPos;
    float happiness = 0.0f; // protected in the original
};
struct Dragon : Creature {};
struct Pony : Creature {};

// Vectors of pairs keep the entries in the order they were added, and one block may stand under
// several keys.
struct Save {
    std::vector<std::pair<WorldPos, std::shared_ptr<Block>>> blocks;
    std::vector<std::pair<WorldPos, std::shared_ptr<Creature>>> creatures;
};

inline const engine::nrbf::ClassRegistry& Registry() {
    using engine::nrbf::kGameLibrary;
    // Built on the first call and shared by later ones; the language makes this initialisation
    // thread safe.
    static const engine::nrbf::ClassRegistry registry = [] {
        engine::nrbf::ClassRegistry r;
        // Registered as a value type, in line with the structs here, which hold positions directly
        // and not through a pointer.
        r.ValueType<WorldPos>("WorldPos", kGameLibrary)
            .Field("x", &WorldPos::x)
            .Field("y", &WorldPos::y)
            .Field("z", &WorldPos::z);
        // The strings are separate from the C++ identifiers, so renaming a member leaves its
        // registered name unchanged. Block's fields are listed once, and the derived classes refer
        // to them through Base<Block>().
        r.Class<Block>("Block", kGameLibrary)
            .Field("changed", &Block::changed)
            .Field("isFire", &Block::isFire)
            .Field("halfVoxSizeX", &Block::halfVoxSizeX)
            .Field("halfVoxSizeY", &Block::halfVoxSizeY);
// #Name turns the struct's name into the registered string, so renaming an entry in a list also
// changes the class name. The macros use the local r and kGameLibrary and work only where both are
// in scope.
#define PEER_DECLARE_PLAIN(Name) r.Class<Name>(#Name, kGameLibrary).Base<Block>();
#define PEER_DECLARE_START_TILE(Name)                                                              \
    r.Class<Name>(#Name, kGameLibrary)                                                             \
        .Base<Block>()                                                                             \
        .Field("startX", &Name::startX)                                                            \
        .Field("startY", &Name::startY);
#define PEER_DECLARE_ROTATED(Name)                                                                 \
    r.Class<Name>(#Name, kGameLibrary).Base<Block>().Field("yRot", &Name::yRot);
        PEER_PLAIN_BLOCKS(PEER_DECLARE_PLAIN)
        PEER_START_TILE_BLOCKS(PEER_DECLARE_START_TILE)
        PEER_ROTATED_BLOCKS(PEER_DECLARE_ROTATED)
        r.Class<BlockTorch>("BlockTorch", kGameLibrary).Base<Block>();
        r.Class<BlockFence>("BlockFence", kGameLibrary)
            .Base<Block>()
            .Field("targetFence", &BlockFence::targetFence)
            .Field("previousFence", &BlockFence::previousFence)
            .Field("pos", &BlockFence::pos)
            .Field("fencePanelHeight", &BlockFence::fencePanelHeight);
        r.Class<BlockHalfRoof>("BlockHalfRoof", kGameLibrary)
            .Base<Block>()
            .Field("pos", &BlockHalfRoof::pos)
            .Field("yRot", &BlockHalfRoof::yRot)
            .Field("thirdVoxSize", &BlockHalfRoof::thirdVoxSize);
        r.Class<BlockStairs>("BlockStairs", kGameLibrary)
            .Base<Block>()
            .Field("pos", &BlockStairs::pos)
            .Field("yRot", &BlockStairs::yRot)
            .Field("thirdVoxSize", &BlockStairs::thirdVoxSize);
        r.Class<BlockWater>("BlockWater", kGameLibrary)
            .Base<Block>()
            .Field("waterHeightMod", &BlockWater::waterHeightMod);
        r.Class<BlockFire>("BlockFire", kGameLibrary)
            .Base<Block>()
            .Field("overrideBlock", &BlockFire::overrideBlock)
            .Field("yRot", &BlockFire::yRot);
        // The plus sign is how .NET spells the name of a nested type, here CreatureType inside
        // Creature.
        r.Enum<Creature::CreatureType>("Creature+CreatureType", kGameLibrary);
        r.Class<Creature>("Creature", kGameLibrary)
            .Field("Type", &Creature::Type)
            .Field("CreatureName", &Creature::CreatureName)
            .Field("HasBeenMaxHappiness", &Creature::HasBeenMaxHappiness)
            .Field("worldPos", &Creature::worldPos)
            .Field("happiness", &Creature::happiness, engine::nrbf::Access::Protected);
        r.Class<Dragon>("Dragon", kGameLibrary).Base<Creature>();
        r.Class<Pony>("Pony", kGameLibrary).Base<Creature>();
        r.Class<Save>("Save", kGameLibrary)
            .Field("blocks", &Save::blocks)
            .Field("creatures", &Save::creatures);
        return r;
    }();
    return registry;
}

// Scenarios, exactly as tests/peer/Scenarios.cs builds them --------------------------------

inline const std::vector<std::string>& ScenarioNames() {
    // A name has to be one that BuildScenario accepts. The tests also use it as a file stem:
    // "chunk" stands for chunk.bin and chunk.txt.
    static const std::vector<std::string> names = {"empty",     "cycles", "chunk",
                                                   "creatures", "mixed",  "names"};
    return names;
}

// Makes the block for step i, its kind chosen by i % 20. previousFence is both input and output:
// case 6 links to it, then replaces it. i must not be negative, or INT32_MAX - i would overflow.
inline std::shared_ptr<Block> ChunkBlock(int i, std::shared_ptr<BlockFence>& previousFence) {
    // 20 is a multiple of 4, so q is fixed within a case: case 3 has q = 3 and yRot 270, case 16
    // has q = 0 and yRot -90.
    int q = i % 4;
    switch (i % 20) {
    case 0: {
        auto b = std::make_shared<BlockBase>();
        // Neither 7 nor 11 shares a factor with 20, so the values vary between visits: i = 40
        // gives startX 5 and startY 7.
        b->startX = i % 7;
        b->startY = i % 11;
        return b;
    }
    case 1:
        return std::make_shared<BlockGrass>();
    case 2: {
        auto b = std::make_shared<BlockBrick>();
        b->startX = 1;
        b->startY = i % 13;
        return b;
    }
    case 3: {
        auto b = std::make_shared<BlockStairs>();
        b->yRot = q * 90;
        return b;
    }
    case 4:
        return std::make_shared<BlockWater>();
    case 5: {
        auto b = std::make_shared<BlockDoor>();
        b->yRot = q * 90 - 90;
        return b;
    }
    case 6: {
        auto fence = std::make_shared<BlockFence>();
        // The old fence must be linked before previousFence is overwritten below, or the new fence
        // would point at itself.
        fence->targetFence = previousFence;
        // The same formula as the key in ChunkScenario, so a fence's pos matches its entry: i =
        // 126 gives {6, 2, 2}.
        fence->pos = {i % 10, 1 + i / 100, (i / 10) % 10};
        previousFence = fence;
        return fence;
    }
    case 7:
        return std::make_shared<BlockLeaves>();
    case 8: {
        auto b = std::make_shared<BlockHalfRoof>();
        b->yRot = q * 90;
        // Unlike a fence's, this position differs from the entry's key: i = 28 gives {28, 0, -28}
        // under the key {8, 1, 2}.
        b->pos = {i, 0, -i};
        return b;
    }
    case 9: {
        auto b = std::make_shared<BlockMetal>();
        b->startX = 20 + q;
        b->startY = 3;
        return b;
    }
    case 10:
        return std::make_shared<BlockTorch>();
    case 11:
        return std::make_shared<BlockAir>();
    case 12: {
        auto b = std::make_shared<BlockGem>();
        b->startX = -q;
        // Close to the top of the int32 range: i = 12 gives 2147483635.
        b->startY = INT32_MAX - i;
        return b;
    }
    case 13: {
        auto b = std::make_shared<BlockLadder>();
        b->yRot = q * 90;
        return b;
    }
    case 14: {
        auto b = std::make_shared<BlockSparkle>();
        b->startX = q;
        b->startY = q + 1;
        return b;
    }
    case 15: {
        auto b = std::make_shared<BlockFlower>();
        b->halfVoxSizeY = 0.25f + static_cast<float>(i) / 1000.0f;
        return b;
    }
    case 16: {
        auto b = std::make_shared<BlockTrapdoor>();
        b->yRot = q * 90 - 90;
        return b;
    }
    case 17: {
        auto b = std::make_shared<BlockWood>();
        b->changed = false;
        return b;
    }
    case 18: {
        auto b = std::make_shared<BlockDoorPink>();
        b->yRot = 180;
        return b;
    }
    default: {
        auto b = std::make_shared<BlockRainbow>();
        // Close to the bottom of the range: i = 19 gives -2147483629.
        b->yRot = INT32_MIN + i;
        return b;
    }
    }
}

inline Save ChunkScenario() {
    Save save;
    // This fence gets no entry of its own. It is reached only through the targetFence of the fence
    // made at i = 6, so a writer has to follow links to find it. With the 25 fences made in the
    // loop it forms an open chain of 26.
    auto previous = std::make_shared<BlockFence>();
    previous->pos = {-1, 1, 0};
    std::shared_ptr<Block> first;
    for (int i = 0; i < 500; ++i) {
        // Fills five layers of 10 by 10, and no key comes twice: i = 237 gives {7, 3, 3}.
        WorldPos key{i % 10, 1 + i / 100, (i / 10) % 10};
        // The last entry reuses the block from i = 0, so one object stands under both {0, 1, 0}
        // and {9, 5, 9}.
        std::shared_ptr<Block> block = i == 499 ? first : ChunkBlock(i, previous);
        if (i == 0) {
            first = block;
        }
        save.blocks.emplace_back(key, block);
    }
    return save;
}

// Returns the base pointer so that the branches of the conditional in CreaturesScenario share one
// type; the object itself is still a T.
template <class T>
std::shared_ptr<Creature> MakeCreature() {
    return std::make_shared<T>();
}

inline Save CreaturesScenario() {
    Save save;
    const char* names[] = {"DRAGONNNY", "Spyro", "小龙", "Pony \"Star\""};
    for (int i = 0; i < 21; ++i) {
        std::shared_ptr<Creature> creature = i % 3 == 0   ? MakeCreature<Creature>()
                                             : i % 3 == 1 ? MakeCreature<Dragon>()
                                                          : MakeCreature<Pony>();
        // Covers 0 to 20, independently of the C++ class: i = 20 is a Pony whose Type is
        // YellowDragon.
        creature->Type = static_cast<Creature::CreatureType>(i);
        creature->CreatureName = names[i % 4];
        creature->HasBeenMaxHappiness = i % 2 == 0;
        // Gives coordinates of both signs: i = 0 stands at {-30, 12, 0} and i = 20 at {30, 32,
        // -140}, with happiness running from 0 to 1.
        creature->worldPos = {i * 3 - 30, 12 + i, -i * 7};
        creature->happiness = static_cast<float>(i) / 20.0f;
        save.creatures.emplace_back(creature->worldPos, creature);
    }
    return save;
}

inline Save CyclesScenario() {
    Save save;
    auto a = std::make_shared<BlockFence>();
    auto b = std::make_shared<BlockFence>();
    auto c = std::make_shared<BlockFence>();
    // A ring of three: a to b to c and back to a.
    a->targetFence = b;
    b->targetFence = c;
    c->targetFence = a;
    auto d = std::make_shared<BlockFence>();
    auto e = std::make_shared<BlockFence>();
    d->targetFence = e;
    e->targetFence = d;
    // e now points at itself as well as at d, the shortest ring there can be.
    e->previousFence = e;
    save.blocks = {{{0, 1, 0}, a}, {{1, 1, 0}, b}, {{2, 1, 0}, c}, {{5, 1, 5}, d}, {{6, 1, 5}, e}};
    auto covered = std::make_shared<BlockWood>();
    auto fire = std::make_shared<BlockFire>();
    fire->overrideBlock = covered;
    fire->yRot = -90;
    // The fire is entered before the block it covers, so a walk in entry order meets covered first
    // through overrideBlock and then as an entry.
    save.blocks.emplace_back(WorldPos{9, 69, 9}, fire);
    save.blocks.emplace_back(WorldPos{9, 68, 9}, covered);
    return save;
}

inline Save MixedScenario() {
    Save save;
    auto wool = std::make_shared<BlockWool>();
    wool->startX = 4;
    wool->startY = 5;
    wool->isFire = true;
    auto multicolour = std::make_shared<BlockMulticolour>();
    multicolour->halfVoxSizeX = std::bit_cast<float>(0xffc00000u); // the platform's NaN
    // Equal to 0.0f in a comparison, so only its sign bit shows whether it survived.
    multicolour->halfVoxSizeY = -0.0f;
    auto crosshatch = std::make_shared<BlockCrosshatch>();
    // The bits of positive infinity; the 1u below is the smallest positive subnormal float.
    crosshatch->halfVoxSizeX = std::bit_cast<float>(0x7f800000u);
    crosshatch->halfVoxSizeY = std::bit_cast<float>(1u);
    // wool stands under two keys with another block in between, so the second entry refers back to
    // an object already met.
    save.blocks = {{{0, 0, 0}, wool},
                   {{0, 2, 0}, std::make_shared<BlockNull>()},
                   {{0, 3, 0}, wool},
                   {{-5, 100000, 7}, multicolour},
                   {{3, 3, 3}, crosshatch}};
    auto dragon = std::make_shared<Dragon>();
    dragon->Type = Creature::CreatureType::YellowDragon;
    dragon->CreatureName = "";
    auto pony = std::make_shared<Pony>();
    pony->CreatureName = std::nullopt;
    auto creature = std::make_shared<Creature>();
    // A value without a name in the enum, which has to pass through as a plain number.
    creature->Type = static_cast<Creature::CreatureType>(99);
    save.creatures = {{{1, 2, 3}, dragon}, {{1, 2, 4}, pony}, {{1, 2, 5}, creature}};
    return save;
}

inline Save NamesScenario() {
    Save save;
    // Three separate dragons whose names are equal in text but are separate string objects.
    for (int i = 0; i < 3; ++i) {
        auto dragon = std::make_shared<Dragon>();
        dragon->CreatureName = "AAA";
        save.creatures.emplace_back(WorldPos{i, 0, 0}, dragon);
    }
    return save;
}

inline Save BuildScenario(const std::string& name) {
    if (name == "empty") {
        return Save();
    }
    if (name == "chunk") {
        return ChunkScenario();
    }
    if (name == "creatures") {
        return CreaturesScenario();
    }
    if (name == "cycles") {
        return CyclesScenario();
    }
    if (name == "mixed") {
        return MixedScenario();
    }
    if (name == "names") {
        return NamesScenario();
    }
    // A name added to ScenarioNames without a branch above ends here, with the name as the
    // message.
    throw std::invalid_argument(name);
}

// Cycles of shared pointers would outlive the test; cut every link between blocks.
inline void BreakLinks(Save& save) {
    // A work list instead of recursion, so a long chain of fences cannot nest calls deeply. It
    // holds shared pointers, which keep a block alive while its links are being moved out.
    std::vector<std::shared_ptr<Block>> work;
    for (auto& [key, block] : save.blocks) {
        work.push_back(block);
    }
    while (!work.empty()) {
        std::shared_ptr<Block> block = std::move(work.back());
        work.pop_back();
        // A null link matches neither cast and is simply dropped. Moving the links out leaves them
        // empty, so a block met again adds only nulls and the loop ends even on a ring.
        if (auto* fence = dynamic_cast<BlockFence*>(block.get())) {
            work.push_back(std::move(fence->targetFence));
            work.push_back(std::move(fence->previousFence));
            fence->targetFence.reset();
            fence->previousFence.reset();
        } else if (auto* fire = dynamic_cast<BlockFire*>(block.get())) {
            work.push_back(std::move(fire->overrideBlock));
            fire->overrideBlock.reset();
        }
    }
}

} // namespace peer
