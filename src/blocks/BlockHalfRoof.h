#pragma once

#include "blocks/BlockStairs.h"

// The staircase shape with the roof cells.
class BlockHalfRoof : public Staircase {
public:
    BlockHalfRoof();
};
