#pragma once

namespace engine {
class GameObject;
}

// The models that shaped blocks show at their cells, registered as resource templates:
// "Objects/Ladder", "Objects/WallTorch", "Objects/Trapdoor", "Objects/Flame", "Objects/Door" and
// "Objects/DoorBlue", "Objects/DoorGreen", "Objects/DoorYellow", "Objects/DoorPink",
// "Objects/DoorPurple". Each model is built in the frame the block gives it: ladders and wall
// torches against the north side of their cell, doors two blocks high around their origin.
namespace ShapedBlockTemplates {

inline constexpr const char* ladderLayerName = "Ladder";

// Registers every template that is not registered yet, so a scene may bring its own.
void RegisterMissing();

// The layer of the ladder colliders, named "Ladder" and claimed on first use. Bodies pass
// through it; the player's forward test looks for it.
int LadderLayer();

engine::GameObject* Ladder(engine::GameObject* parent);
engine::GameObject* WallTorch(engine::GameObject* parent);
engine::GameObject* Trapdoor(engine::GameObject* parent);
engine::GameObject* Flame(engine::GameObject* parent);

} // namespace ShapedBlockTemplates
