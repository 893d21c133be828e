#pragma once

#include <glm/glm.hpp>

namespace engine::atlas {

// The block atlas is a square grid of cells; cell (x, y) counts x from the left and y from the
// top. Texture coordinates put v = 0 at the bottom, so row 0 sits at the top of v.
inline constexpr int kCellsPerSide = 60;
inline constexpr int kCellPixels = 16;
inline constexpr int kAtlasPixels = kCellsPerSide * kCellPixels;
inline constexpr int kMipLevels = 5; // 16, 8, 4, 2, 1 pixels per cell

struct CellRect {
    glm::vec2 min; // u, v of the bottom-left corner
    glm::vec2 max; // u, v of the top-right corner
};

// The cell's span in texture coordinates: u from x/60 to (x+1)/60, v from (59-y)/60 to (60-y)/60.
CellRect CellUV(int cellX, int cellY);

// The cell under a texture coordinate (wrapped into [0, 1)), as (x from left, y from top).
glm::ivec2 CellAt(glm::vec2 uv);

// The cells that carry no picture at all, for blocks whose look is a separate model.
bool IsBlankCell(int cellX, int cellY);

} // namespace engine::atlas
