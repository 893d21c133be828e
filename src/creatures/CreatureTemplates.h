#pragma once

#include "creatures/Creature.h"

#include <string>

// The creatures' resource templates, one per dragon kind at "Creatures/<kind name>"
// ("Creatures/SpyroDragon"): an object on the creature layer with its capsule, the animator,
// the dragon behaviour, the jointed model painted for the kind, the fire breath at the mouth,
// the flight trail and a switched-off camera that films the dragon's face for the chat screen;
// and the pony's at "Creatures/Pony", with its hearts instead of fire. The behaviour's record
// is the template record, whose name is the display name.
namespace CreatureTemplates {

inline constexpr const char* creatureLayerName = "Creature";
// The capsule: its centre 0.2 above the position, so that the feet are 0.5 below it.
inline constexpr float capsuleRadius = 0.45f;
inline constexpr float capsuleHeight = 1.4f;
inline constexpr float capsuleCentreY = 0.2f;
// The pony is taller: its capsule reaches from the hooves, 0.5 below it, to its ears.
inline constexpr float ponyCapsuleHeight = 1.8f;
inline constexpr float ponyCapsuleCentreY = 0.4f;
// The film camera draws into a texture this size.
inline constexpr int filmSize = 512;
inline constexpr const char* ponyPath = "Creatures/Pony";
inline constexpr const char* ponyDisplayName = "小栗子";

// Registers the templates that are not registered yet, so a scene may bring its own.
void RegisterMissing();
// "Creatures/<kind name>", or empty for a value outside the enumeration.
std::string TemplatePath(Creature::CreatureType type);
// The template of a record: the pony's for a Pony record whatever its type, else its kind's.
std::string TemplatePath(const Creature& record);
// The configured record of the kind's template: a Dragon named with the kind's display name.
// Null for a value outside the enumeration.
Creature* TemplateRecord(Creature::CreatureType type);
// The pony template's record: a Pony named with the pony's display name.
Creature* PonyRecord();
// The layer of the creatures' capsules, named and claimed on first use; the no-walk colliders
// (plants, droppings) do not stop them.
int CreatureLayer();

} // namespace CreatureTemplates
