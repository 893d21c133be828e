#pragma once

#include "engine/render/atlas/CellCanvas.h"

// Plant pictures: drawn on a fully transparent background, cut out by the no-walk material.
namespace engine::atlas {

void PaintCrabGrass(CellCanvas& c);
void PaintFlower(CellCanvas& c);
void PaintSeaweed(CellCanvas& c);
void PaintDaffodil(CellCanvas& c);
void PaintWheat(CellCanvas& c);
void PaintDaisy(CellCanvas& c);
void PaintBluebell(CellCanvas& c);
void PaintCorn(CellCanvas& c);
void PaintRose(CellCanvas& c);

} // namespace engine::atlas
