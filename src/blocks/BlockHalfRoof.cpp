/*
 * Passes the cell {0, 8} to the staircase shape it inherits.
 */
#include "blocks/BlockHalfRoof.h"

BlockHalfRoof::BlockHalfRoof() : Staircase({0, 8}) {}
