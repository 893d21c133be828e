/*
 * Gives a door cell its behaviour and its model. The model is spawned when the up face is meshed,
 * using a path from a virtual call that each colour overrides, and is destroyed with the block.
 */
#include "blocks/BlockDoor.h"

#include "blocks/Facing.h"

// The angle comes from the player's heading at construction; later turns of the player do not
// change it.
BlockDoor::BlockDoor() : yRot(Facing::OffsetYRot(Facing::PlayerHeading())) {}

bool BlockDoor::IsTransparent() {
    return true;
}
bool BlockDoor::ShouldCollide() {
    return false;
}
bool BlockDoor::IsSolid(Direction) {
    return false;
}
// Blank cells: only the model shows.
Tile BlockDoor::TexturePosition(Direction direction) {
    return CubeCell({42, 19}, direction);
}

MeshData* BlockDoor::FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    // Meshing can happen again and again, so the exists() check keeps a rebuild from spawning a
    // second model.
    if (!door_.exists() && chunk)
        door_.Spawn(*chunk, "DOOR", TemplatePath(), Centre(x, y, z) + glm::vec3(0, halfVoxSizeY, 0),
                    {0.0f, static_cast<float>(yRot), 0.0f});
    return Block::FaceDataUp(chunk, x, y, z, meshData);
}

void BlockDoor::OnDestroy() {
    door_.Destroy();
}

std::string_view BlockDoor::TemplatePath() const {
    return "Objects/Door";
}
std::string_view BlockDoorBlue::TemplatePath() const {
    return "Objects/DoorBlue";
}
std::string_view BlockDoorGreen::TemplatePath() const {
    return "Objects/DoorGreen";
}
std::string_view BlockDoorYellow::TemplatePath() const {
    return "Objects/DoorYellow";
}
std::string_view BlockDoorPink::TemplatePath() const {
    return "Objects/DoorPink";
}
std::string_view BlockDoorPurple::TemplatePath() const {
    return "Objects/DoorPurple";
}
