#pragma once

#include "creatures/Creature.h"

#include <glm/vec4.hpp>
#include <span>
#include <string_view>

// What tells the 21 dragon kinds apart: the display name a new dragon of the kind gets, the
// colours its model is painted in, and whether riding it means flying. The colours follow the
// kinds' names; a two-tone kind wears its second colour on the belly, wings and spines, and the
// rainbow kind is banded from head to tail.
struct DragonKind {
    std::string_view displayName;
    glm::vec4 body;   // hide: body, neck, head, legs, tail
    glm::vec4 belly;  // belly, throat and the wings' skin
    glm::vec4 accent; // horns, spines, claws and the wings' bones
    bool flying = true;
    bool banded = false;
};

namespace DragonKinds {

// Null for a value outside the enumeration.
const DragonKind* Find(Creature::CreatureType type);
// The colour of band `index` of `count` from head to tail, for the banded kind.
glm::vec4 Band(int index, int count);
// The kinds a new save starts with; the first is the one the tutorial shows.
std::span<const Creature::CreatureType> Starters();

} // namespace DragonKinds
