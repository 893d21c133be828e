/*
 * Overrides flammability for three cube kinds, and transparency and solidity for gems on every
 * side.
 */
#include "blocks/StartTileBlocks.h"

bool BlockBase::IsFlammable() {
    return true;
}

bool BlockGem::IsTransparent() {
    return true;
}
bool BlockGem::IsSolid(Direction) {
    return false;
}

bool BlockWool::IsFlammable() {
    return true;
}

bool BlockCrosshatch::IsFlammable() {
    return true;
}
