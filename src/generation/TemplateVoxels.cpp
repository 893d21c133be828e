/*
 * Maps a template voxel's type to the block it places; TerrainGen::Stamp writes the result into
 * the chunk's cells.
 */
#include "generation/TemplateVoxels.h"

#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "world/BlockObj.h"
#include "world/SharedBlock.h"

namespace TemplateVoxels {

BlockRef BlockFor(BlockType type) {
    switch (type) {
    case BlockType::Leaves:
        // One instance stands in many cells, so changing its state in place would show in all of
        // them.
        return SharedBlock<BlockLeaves>();
    case BlockType::Bark:
        return SharedBlock<BlockBark>();
    case BlockType::GrassPlant:
        return SharedBlock<BlockCrabGrass>();
    case BlockType::FlowerPlant:
        return SharedBlock<BlockFlower>();
    case BlockType::Fairy:
        return MakeRef<BlockFairyFlower>();
    case BlockType::Seaweed:
        return SharedBlock<BlockSeaweed>();
    case BlockType::SeaweedSeahorse:
        return MakeRef<BlockSeaweedSeahorse>();
    case BlockType::SeaweedFish:
        return MakeRef<BlockSeaweedFish>();
    default:
        // Stamp leaves the cell untouched on null but still raises the column's height.
        return nullptr;
    }
}

BlockRef BlockFor(const BlockObj& voxel) {
    return BlockFor(voxel.type);
}

} // namespace TemplateVoxels
