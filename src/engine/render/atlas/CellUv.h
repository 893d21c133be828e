#pragma once

#include "engine/render/atlas/AtlasLayout.h"

#include <glm/vec2.hpp>

namespace engine::atlas {

// Texture coordinates that name an atlas cell and a place measured in whole cells, so that one
// face may cover several cells of a block's surface and show the cell once on each. Per axis the
// coordinate is cell * kCellUvStride + local, with the cell counted as in CellUV (u from the
// left, v from the bottom: a plain coordinate times kCellsPerSide, rounded down) and local in
// [0, kCellUvMaxRepeat]. At a face's corners both parts are whole numbers, so the coordinate is
// an exact integer below 2^13 and survives any exact storage (a float, a 16-bit integer).
// Materials with `cellUvs` read them; the shader repeats the cell over `local` and takes the mip
// level from the unbroken coordinate, so a cell's edge inside a face shows no seam.
inline constexpr float kCellUvStride = 128.0f;
// The most cells a coded face covers along one axis. The decoder finds the cell by rounding
// (coordinate + stride / 4) down, which stays right while local keeps below 3/4 of the stride.
inline constexpr int kCellUvMaxRepeat = 64;

inline glm::vec2 CellCodedUv(glm::vec2 cell, glm::vec2 local) {
    return cell * kCellUvStride + local;
}

} // namespace engine::atlas
