#pragma once

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace engine::atlas {

// The block atlas picture: 60 x 60 cells of 16 pixels. Cube kinds own six consecutive cells of a
// row (up, down, north, east, south, west); plants, fence, gems and the blank cells sit where the
// block kinds look for them. Cells no kind uses show plain stone.
Image BuildBlockAtlasImage();

// The picture and its mip levels; each level halves every cell on its own, so no level mixes
// the texels of neighbouring cells.
std::vector<Image> BuildBlockAtlasMipChain();

// The atlas as a texture, made on first use and shared afterwards (nearest sampling); its
// pixels are painted when first read (see Texture2D), which Prepare can do ahead on a worker.
std::shared_ptr<Texture2D> BlockAtlasTexture();

// A seamless 16 x 16 water tile, blended; the water material repeats it once per atlas cell.
std::shared_ptr<Texture2D> WaterTexture();

} // namespace engine::atlas
