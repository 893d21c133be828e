/*
 * Decides wetness by walking up one column of blocks, from the point's cell to the water line.
 */
#include "player/WaterCells.h"

#include "generation/TerrainGen.h"
#include "world/Direction.h"
#include "world/Terrain.h"
#include "world/World.h"

namespace WaterCells {

bool IsWet(const World& world, glm::vec3 point) {
    const WorldPos cell = Terrain::GetBlockPos(point);
    // A cell starting above the line never enters the loop and is dry.
    for (int y = cell.y; static_cast<float>(y) <= TerrainGen::waterHeight; ++y) {
        BlockRef block = world.GetBlock(cell.x, y, cell.z);
        if (!block)
            continue; // an empty slot is open
        if (block->IsWater())
            return true;
        // A solid underside roofs the column.
        if (block->IsSolid(Direction::down))
            return false;
    }
    return false;
}

} // namespace WaterCells
