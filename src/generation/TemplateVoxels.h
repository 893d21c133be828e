#pragma once

#include "world/Block.h"
#include "world/BlockType.h"

class BlockObj;

// What a template voxel places: only the catalogue entry's type is read, and only trees, plants
// and seaweed are ever stamped.
namespace TemplateVoxels {

// The block for the voxel, or null for a type that places nothing. Kinds that keep nothing per
// cell come as their shared unchanged instance; kinds with an effect of their own are fresh.
BlockRef BlockFor(BlockType type);
BlockRef BlockFor(const BlockObj& voxel);

} // namespace TemplateVoxels
