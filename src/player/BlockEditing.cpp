#include "player/BlockEditing.h"

#include "blocks/BlockFire.h"
#include "blocks/BlockWater.h"
#include "creatures/RuPonyController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameAudioController.h"
#include "generation/TerrainGen.h"
#include "world/BlockAir.h"
#include "world/Terrain.h"

namespace BlockEditing {

void Dig(const engine::RayHit& hit) {
    GameAudioController::PlayRemove();
    const WorldPos pos = Terrain::GetBlockPos(hit, false);
    // Exact on purpose: only the layer at the water line fills back with water.
    const bool waterLine = static_cast<float>(pos.y) == TerrainGen::waterHeight;
    BlockRef replacement;
    if (waterLine)
        replacement = MakeRef<BlockWater>();
    else
        replacement = MakeRef<BlockAir>();
    if (Terrain::SetBlockFromUser(hit, std::move(replacement), false) && pos.y >= 1)
        engine::log::Info("building", "dig ({}, {}, {}){}", pos.x, pos.y, pos.z,
                          waterLine ? ", water flows in" : "");
}

bool Place(const engine::RayHit& hit, const PlayerCapsule& body,
           const std::function<BlockRef()>& equipped) {
    GameAudioController::PlayPlace();
    // A refusal is logged: a playtest whose block did not appear says why from the log alone.
    const engine::GameObject* object = hit.gameObject();
    if (object && object->GetComponent<RuPonyController>()) {
        engine::log::Info("building", "place refused: the cross-hair is on the pony");
        return false;
    }
    const WorldPos cell = Terrain::GetBlockPos(hit, true);
    // Measured from the whole capsule: a block in the head cell would put the camera inside it.
    if (body.Overlaps(cell)) {
        engine::log::Info("building", "place refused at ({}, {}, {}): the player stands there",
                          cell.x, cell.y, cell.z);
        return false;
    }
    if (!Terrain::SetBlockFromUser(hit, equipped(), true)) {
        engine::log::Info("building", "place refused: the cross-hair is on {}, not on a block",
                          object ? object->name() : std::string("nothing"));
        return false;
    }
    if (cell.y >= 1)
        engine::log::Info("building", "place at ({}, {}, {})", cell.x, cell.y, cell.z);
    return true;
}

bool Ignite(const engine::RayHit& hit) {
    BlockRef target = Terrain::GetBlock(hit, false);
    if (!target || !target->IsFlammable())
        return false;
    if (!Terrain::SetBlockFromUser(hit, MakeRef<BlockFire>(target), false))
        return false;
    const WorldPos cell = Terrain::GetBlockPos(hit, false);
    engine::log::Info("building", "({}, {}, {}) catches fire", cell.x, cell.y, cell.z);
    return true;
}

} // namespace BlockEditing
