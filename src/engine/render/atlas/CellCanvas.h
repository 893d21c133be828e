#pragma once

#include "engine/render/Image.h"

#include <cstdint>

namespace engine::atlas {

// Colour helpers for the pixel-art painters. All randomness is a hash of position and seed, so
// the atlas comes out the same on every run and every machine.
std::uint32_t Hash(int x, int y, std::uint32_t seed);
// A value in [0, 1) from the hash.
float Noise01(int x, int y, std::uint32_t seed);
Rgba8 Rgb(std::uint32_t hex, std::uint8_t alpha = 255);
// Brightness scaled by factor (1 keeps the colour), clamped to 0..255.
Rgba8 Shade(Rgba8 colour, float factor);
Rgba8 Mix(Rgba8 a, Rgba8 b, float t);

// One cell of the atlas, addressed in its own 16 x 16 pixels.
class CellCanvas {
public:
    CellCanvas(Image& atlas, int cellX, int cellY, std::uint32_t seed);

    int size() const;
    std::uint32_t seed() const { return seed_; }
    void Set(int x, int y, Rgba8 colour);
    Rgba8 Get(int x, int y) const;
    void Fill(Rgba8 colour);
    // Base colour with per-pixel brightness jitter of +-amount.
    void FillNoisy(Rgba8 base, float amount);
    void Rect(int x0, int y0, int x1, int y1, Rgba8 colour); // inclusive corners
    void Border(Rgba8 colour);
    float Noise(int x, int y, std::uint32_t salt = 0) const;
    // Copy this cell's pixels into another cell.
    void CopyTo(CellCanvas& other) const;

private:
    Image& atlas_;
    int originX_;
    int originY_;
    std::uint32_t seed_;
};

} // namespace engine::atlas
