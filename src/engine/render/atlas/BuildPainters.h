#pragma once

#include "engine/render/atlas/CellCanvas.h"

// Pictures of made things for the block atlas: boards, bricks, tiles and the colour families.
namespace engine::atlas {

void PaintPlanks(CellCanvas& c);
void PaintRoof(CellCanvas& c);
void PaintBricks(CellCanvas& c, Rgba8 brick, Rgba8 mortar);
void PaintCobbles(CellCanvas& c, Rgba8 stone, Rgba8 gap);
void PaintStoneBrick(CellCanvas& c);
void PaintCrate(CellCanvas& c);
void PaintGlass(CellCanvas& c);
void PaintFencePost(CellCanvas& c);
void PaintFencePanel(CellCanvas& c);

void PaintMetal(CellCanvas& c, Rgba8 colour);
void PaintBase(CellCanvas& c, Rgba8 colour);
void PaintWool(CellCanvas& c, Rgba8 colour);
void PaintCrosshatch(CellCanvas& c, Rgba8 colour);
void PaintSparkle(CellCanvas& c, Rgba8 colour);
void PaintScale(CellCanvas& c, Rgba8 colour);
void PaintGem(CellCanvas& c, Rgba8 colour);
void PaintRainbowStripes(CellCanvas& c, bool horizontal);

} // namespace engine::atlas
