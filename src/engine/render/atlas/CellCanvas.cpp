/*
 * Gives painters a window onto one cell of a shared atlas image, plus repeatable noise and colour
 * arithmetic. Drawing calls end in Set, which drops pixels outside the cell and adds the cell's
 * origin to the others. Noise depends only on position, seed and salt, so the order of painting
 * does not change it.
 */
#include "engine/render/atlas/CellCanvas.h"

#include "engine/render/atlas/AtlasLayout.h"

#include <algorithm>

namespace engine::atlas {

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float Noise01(int x, int y, std::uint32_t seed) {
    // Keeps 24 bits, which a float holds exactly, so the largest result is 16777215 / 16777216 and
    // never rounds up to 1.
    return static_cast<float>(Hash(x, y, seed) & 0xffffffu) / 16777216.0f;
}

Rgba8 Rgb(std::uint32_t hex, std::uint8_t alpha) {
    return {static_cast<std::uint8_t>((hex >> 16) & 0xff),
            static_cast<std::uint8_t>((hex >> 8) & 0xff), static_cast<std::uint8_t>(hex & 0xff),
            alpha};
}

namespace {
std::uint8_t Clamp8(float v) {
    // Clamping must come before the cast, because converting an out-of-range float to an integer
    // is undefined. Fractions are cut off, not rounded.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}
} // namespace

Rgba8 Shade(Rgba8 c, float factor) {
    return {Clamp8(c.r * factor), Clamp8(c.g * factor), Clamp8(c.b * factor), c.a};
}

Rgba8 Mix(Rgba8 a, Rgba8 b, float t) {
    auto lerp = [t](std::uint8_t x, std::uint8_t y) {
        return Clamp8(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t);
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// Only a reference to the atlas is kept, so the image must outlive the canvas.
CellCanvas::CellCanvas(Image& atlas, int cellX, int cellY, std::uint32_t seed)
    : atlas_(atlas), originX_(cellX * kCellPixels), originY_(cellY * kCellPixels), seed_(seed) {}

int CellCanvas::size() const {
    return kCellPixels;
}

void CellCanvas::Set(int x, int y, Rgba8 colour) {
    // Lets painters draw shapes that overhang the cell without spilling into a neighbour.
    if (x < 0 || y < 0 || x >= kCellPixels || y >= kCellPixels)
        return;
    atlas_.Set(originX_ + x, originY_ + y, colour);
}

Rgba8 CellCanvas::Get(int x, int y) const {
    // Reads outside the cell return the nearest edge pixel, unlike Set, which ignores such
    // positions.
    x = std::clamp(x, 0, kCellPixels - 1);
    y = std::clamp(y, 0, kCellPixels - 1);
    return atlas_.At(originX_ + x, originY_ + y);
}

void CellCanvas::Fill(Rgba8 colour) {
    Rect(0, 0, kCellPixels - 1, kCellPixels - 1, colour);
}

void CellCanvas::FillNoisy(Rgba8 base, float amount) {
    for (int y = 0; y < kCellPixels; ++y)
        for (int x = 0; x < kCellPixels; ++x)
            Set(x, y, Shade(base, 1.0f + (Noise(x, y) * 2.0f - 1.0f) * amount));
}

void CellCanvas::Rect(int x0, int y0, int x1, int y1, Rgba8 colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Set(x, y, colour);
}

void CellCanvas::Border(Rgba8 colour) {
    int last = kCellPixels - 1;
    Rect(0, 0, last, 0, colour);
    Rect(0, last, last, last, colour);
    Rect(0, 0, 0, last, colour);
    Rect(last, 0, last, last, colour);
}

float CellCanvas::Noise(int x, int y, std::uint32_t salt) const {
    // The salt gives one cell several unrelated patterns: seed 3 with salt 7 hashes with 100.
    return Noise01(x, y, seed_ * 31u + salt);
}

void CellCanvas::CopyTo(CellCanvas& other) const {
    for (int y = 0; y < kCellPixels; ++y)
        for (int x = 0; x < kCellPixels; ++x)
            other.Set(x, y, Get(x, y));
}

} // namespace engine::atlas
