#include "generation/TemplateVoxels.h"

#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "world/BlockObj.h"

namespace TemplateVoxels {

BlockRef BlockFor(BlockType type) {
    switch (type) {
    case BlockType::Leaves:
        return MakeRef<BlockLeaves>();
    case BlockType::Bark:
        return MakeRef<BlockBark>();
    case BlockType::GrassPlant:
        return MakeRef<BlockCrabGrass>();
    case BlockType::FlowerPlant:
        return MakeRef<BlockFlower>();
    case BlockType::Fairy:
        return MakeRef<BlockFairyFlower>();
    case BlockType::Seaweed:
        return MakeRef<BlockSeaweed>();
    case BlockType::SeaweedSeahorse:
        return MakeRef<BlockSeaweedSeahorse>();
    case BlockType::SeaweedFish:
        return MakeRef<BlockSeaweedFish>();
    default:
        return nullptr;
    }
}

BlockRef BlockFor(const BlockObj& voxel) {
    return BlockFor(voxel.type);
}

} // namespace TemplateVoxels
