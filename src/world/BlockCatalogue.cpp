/*
 * Holds the table of placeable kinds with their tab, price and model source, and turns it into
 * scene objects. Instantiate walks the table and gives each row a child object with a BlockObj,
 * whose model field receives the function that ModelFactory makes. That function runs later, when
 * a model is asked for: it either instantiates a named template or has CreateBlock make the block
 * and BlockMenuModel mesh it. The table is constant and the functions keep no other state, so a
 * kind is added, moved or priced by editing its row.
 */
#include "world/BlockCatalogue.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "world/BlockFactory.h"
#include "world/BlockMenuModel.h"
#include "world/BlockObj.h"

#include <string>

namespace BlockCatalogue {

namespace {

using T = BlockType;
// Short names for the table rows. None gets no alias because no row uses it.
constexpr BlockCategory Basic = BlockCategory::Basic;
constexpr BlockCategory Special = BlockCategory::Special;
constexpr BlockCategory Flower = BlockCategory::Flower;
constexpr BlockCategory House = BlockCategory::House;

// Entries with the same price keep this order when the inventory sorts by price, so the first
// rows decide the tab pictures (sorted positions 1, 6, 10 and 13).
const CatalogueEntry kEntries[] = {
    // Free: positions 0 to 3.
    {T::Sand, Basic, 0},
    {T::GrassBlock, Basic, 0},
    {T::Gravel, Basic, 0},
    {T::GravelGrass, Basic, 0},
    // One video: positions 4 to 9.
    {T::BaseBlue, Basic, 1},
    {T::Bark, Basic, 1},
    {T::GemBlue, Special, 1},
    {T::Stone, Basic, 1},
    {T::AutumLeaves, Flower, 1},
    {T::DoorBlue, House, 1, "Objects/DoorBlue"},
    // Two videos: positions 10 to 13.
    {T::Bluebell, Flower, 2},
    {T::BaseBrown, Basic, 2},
    {T::GemGreen, Special, 2},
    {T::DoorGreen, House, 2, "Objects/DoorGreen"},
    // Basic, from three videos on.
    {T::BaseGreen, Basic, 3},
    {T::BaseIndigo, Basic, 4},
    {T::BaseOrange, Basic, 5},
    {T::BasePeach, Basic, 6},
    {T::BasePink, Basic, 7},
    {T::BasePurple, Basic, 8},
    {T::BaseRed, Basic, 9},
    {T::BaseSilver, Basic, 10},
    {T::BaseYellow, Basic, 11},
    {T::BrickBlue, Basic, 11},
    {T::BrickBrown, Basic, 12},
    {T::BrickGreen, Basic, 12},
    {T::BrickIndigo, Basic, 13},
    {T::BrickOrange, Basic, 13},
    {T::BrickPeach, Basic, 14},
    {T::BrickPink, Basic, 14},
    {T::BrickPurple, Basic, 15},
    {T::BrickRed, Basic, 15},
    {T::BrickSilver, Basic, 16},
    {T::BrickYellow, Basic, 16},
    {T::MetalBlue, Basic, 17},
    {T::MetalBrown, Basic, 17},
    {T::MetalGreen, Basic, 18},
    {T::MetalIndigo, Basic, 18},
    {T::MetalOrange, Basic, 19},
    {T::MetalPeach, Basic, 19},
    {T::MetalPink, Basic, 20},
    {T::MetalPurple, Basic, 20},
    {T::MetalRed, Basic, 21},
    {T::MetalSilver, Basic, 21},
    {T::MetalYellow, Basic, 21},
    {T::Crate, Basic, 21},
    {T::Glass, Basic, 22},
    {T::SandBrick, Basic, 22},
    {T::SandCobble, Basic, 22},
    {T::StoneBrick, Basic, 22},
    {T::StoneCobble, Basic, 23},
    {T::Wood, Basic, 23},
    // Flower.
    {T::Corn, Flower, 3},
    {T::Daffodil, Flower, 4},
    {T::Daisy, Flower, 5},
    {T::FlowerPlant, Flower, 6},
    {T::GrassPlant, Flower, 7},
    {T::Leaves, Flower, 8},
    {T::Rose, Flower, 9},
    {T::Wheat, Flower, 10},
    // Special.
    {T::GemOrange, Special, 3},
    {T::GemPurple, Special, 4},
    {T::GemRed, Special, 5},
    {T::GemWhite, Special, 6},
    {T::Obsidian, Special, 7},
    {T::CrosshatchPurple, Special, 8},
    {T::CrosshatchRed, Special, 9},
    {T::CrosshatchWhite, Special, 10},
    {T::Fairy, Special, 11},
    {T::MulticolourHor, Special, 12},
    {T::MulticolourVer, Special, 13},
    {T::Rainbow, Special, 13, "Objects/Rainbow"},
    {T::ScaleBlack, Special, 13},
    {T::ScaleBlue, Special, 14},
    {T::SparkleBlack, Special, 14},
    {T::SparkleBlue, Special, 14},
    {T::ScaleGreen, Special, 15},
    {T::SparkleGreen, Special, 15},
    {T::SparkleIndigo, Special, 15},
    {T::ScaleOrange, Special, 16},
    {T::SparkleOrange, Special, 16},
    {T::SparklePink, Special, 16},
    {T::ScaleRed, Special, 17},
    {T::SparklePurple, Special, 17},
    {T::SparkleRed, Special, 17},
    {T::Lava, Special, 18},
    {T::SparkleYellow, Special, 18},
    {T::WoolBlack, Special, 18},
    {T::CrosshatchBlue, Special, 19},
    {T::WoolOrange, Special, 19},
    {T::WoolRed, Special, 19},
    {T::CrosshatchBrown, Special, 20},
    {T::WoolBlue, Special, 20},
    {T::WoolYellow, Special, 20},
    {T::CrosshatchBurgundy, Special, 21},
    {T::CrosshatchGreen, Special, 22},
    {T::CrosshatchJade, Special, 23},
    {T::Poop, Special, 23, "Objects/Poop"},
    {T::CrosshatchOrange, Special, 24},
    {T::CrosshatchPink, Special, 24},
    // House.
    {T::DoorPink, House, 3, "Objects/DoorPink"},
    {T::DoorPurple, House, 4, "Objects/DoorPurple"},
    {T::Door, House, 5, "Objects/Door"},
    {T::DoorYellow, House, 6, "Objects/DoorYellow"},
    {T::Fence, House, 7},
    {T::HalfRoof, House, 8},
    {T::Ladder, House, 9, "Objects/Ladder"},
    {T::Stairs, House, 10},
    {T::Torch, House, 11, nullptr, "Objects/Flame"},
    {T::WallTorch, House, 11, "Objects/WallTorch"},
    {T::Trapdoor, House, 12, "Objects/Trapdoor"},
    {T::Roof, House, 13},
};

// Looks the template up before instantiating it, so an unknown path gives a warning and null
// instead of a model. Callers must cope with the null, and they pass only paths they have already
// found to be set.
engine::GameObject* InstantiateModel(const char* path, engine::GameObject* parent) {
    if (engine::Resources::HasTemplate(path))
        return engine::Resources::Instantiate(path, parent);
    engine::log::Warning("catalogue", "no template \"{}\" for a catalogue model", path);
    return nullptr;
}

// Builds the model from a temporary block. The block is released on return, which is fine because
// the model keeps the finished mesh and a shared material, not the block itself.
engine::GameObject* BlockWithTopping(const CatalogueEntry& entry, engine::GameObject* parent) {
    BlockRef block = CreateBlock(entry.type);
    engine::GameObject* model = BlockMenuModel::Create(*block, parent);
    // The topping becomes a child of the block model, so it moves with it and goes when the model
    // is destroyed. The mesh is centred on the origin, so half the block's height is its top: with
    // the default halfVoxSizeY of 0.5 the topping sits at local y 0.5. If the topping's template
    // is missing, the bare block model is still returned.
    if (entry.topping)
        if (engine::GameObject* topping = InstantiateModel(entry.topping, model))
            topping->transform().SetLocalPosition({0.0f, block->halfVoxSizeY, 0.0f});
    return model;
}

} // namespace

// The span views the static table, so it stays valid for the whole run and copies nothing.
std::span<const CatalogueEntry> Entries() {
    return kEntries;
}

// Only wraps the choice in a function; no template is looked up and no block is made until the
// function is called, and each call builds a fresh model.
engine::Resources::Factory ModelFactory(const CatalogueEntry& entry) {
    // The entry is captured by value, so the function may outlive the reference it was made from.
    // Its path pointers are copied as pointers, so the strings must live as long as the function;
    // the table's literals do.
    return [entry](engine::GameObject* parent) {
        // A named template wins and the topping is then ignored. DoorBlue takes this way; Torch
        // has a null template and goes on to the block model with its flame on top; Bluebell has
        // neither path and becomes the plain block model.
        if (entry.modelTemplate)
            return InstantiateModel(entry.modelTemplate, parent);
        return BlockWithTopping(entry, parent);
    };
}

// The pointers returned do not own anything: the components belong to the holder objects under the
// parent. Element i belongs to row i of the table. There is no check for earlier children, so a
// second call on the same parent adds a second set.
std::vector<BlockObj*> Instantiate(engine::GameObject& parent) {
    std::vector<BlockObj*> objects;
    for (const CatalogueEntry& entry : kEntries) {
        engine::GameObject* holder =
            engine::GameObject::Create(std::string(BlockTypeName(entry.type)), &parent);
        auto& obj = holder->AddComponent<BlockObj>();
        // Without this the type would stay None, for which CreateBlock gives air.
        obj.type = entry.type;
        obj.category = entry.category;
        obj.videosToUnlock = entry.videosToUnlock;
        // Storing the function rather than a model keeps this loop cheap: no mesh is built for a
        // kind until its icon or model is needed.
        obj.model = ModelFactory(entry);
        objects.push_back(&obj);
    }
    return objects;
}

} // namespace BlockCatalogue
