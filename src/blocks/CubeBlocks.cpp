/*
 * Constant answers by which some cube kinds differ from the base block; none reads a direction or
 * any state, so an answer holds for each block of its kind.
 */
#include "blocks/CubeBlocks.h"

bool BlockGlass::IsTransparent() {
    return true;
}
bool BlockGlass::IsSolid(Direction) {
    return false;
}

bool BlockLeaves::IsFlammable() {
    return true;
}
bool BlockLeaves::IsSolid(Direction) {
    return false;
}
bool BlockLeaves::IsTreePart() {
    return true;
}

bool BlockWood::IsFlammable() {
    return true;
}

bool BlockBark::IsFlammable() {
    return true;
}
bool BlockBark::IsTreePart() {
    return true;
}

bool BlockAutumLeaves::IsFlammable() {
    return true;
}
bool BlockAutumLeaves::IsSolid(Direction) {
    return false;
}

bool BlockCrate::IsFlammable() {
    return true;
}
