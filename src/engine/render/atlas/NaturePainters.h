/*
 * Declares painters that each cover a whole cell, so the cell needs no clearing beforehand.
 * Colours are built in except for PaintLeaves, which takes its base colour; variation between
 * cells comes from the canvas seed.
 */
#pragma once

#include "engine/render/atlas/CellCanvas.h"

// Pictures of ground, rock, wood and liquids for the block atlas.
namespace engine::atlas {

void PaintDirt(CellCanvas& c);
void PaintGrassTop(CellCanvas& c);
void PaintGrassSide(CellCanvas& c);
void PaintSand(CellCanvas& c);
void PaintSnowTop(CellCanvas& c);
void PaintSnowSide(CellCanvas& c);
void PaintStone(CellCanvas& c);
void PaintGravel(CellCanvas& c);
void PaintLeaves(CellCanvas& c, Rgba8 base);
void PaintBarkSide(CellCanvas& c);
void PaintTreeRings(CellCanvas& c);
void PaintRockyEarth(CellCanvas& c);
void PaintGravelGrassTop(CellCanvas& c);
void PaintGravelGrassSide(CellCanvas& c);
void PaintLava(CellCanvas& c);
void PaintObsidian(CellCanvas& c);
void PaintWater(CellCanvas& c);

} // namespace engine::atlas
