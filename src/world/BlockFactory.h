#pragma once

#include "world/Block.h"
#include "world/BlockType.h"

// A new block of the class a catalogue type stands for, with its construction values. Kinds
// that face a direction read the player's heading now, so call this at the moment of placing.
// Air, Teleport, None and values outside the enumeration give an air block.
BlockRef CreateBlock(BlockType type);
