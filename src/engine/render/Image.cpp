/*
 * Stores pixels row by row in one array and makes half-size copies. Halved walks the output and
 * asks BlockMean for each pixel, which reads the source through At. Coordinates are checked by
 * assert alone, so callers must keep them in range.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cassert>

namespace engine {

Image::Image(int width, int height, Rgba8 fill)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {
    assert(width >= 0 && height >= 0);
}

Rgba8 Image::At(int x, int y) const {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Image::Set(int x, int y, Rgba8 colour) {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = colour;
}

std::span<const std::uint8_t> Image::bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(pixels_.data()), pixels_.size() * 4};
}

// A side never falls below 1, so a 1 x 1 image halves to 1 x 1 and a loop over sizes needs its own
// end. An odd last column is left out: width 5 gives 2, from columns 0 to 3.
Image Image::Halved() const {
    Image half(std::max(1, width_ / 2), std::max(1, height_ / 2));
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x)
            half.Set(x, y, BlockMean(std::min(x * 2, width_ - 1), std::min(y * 2, height_ - 1)));
    return half;
}

Rgba8 Image::BlockMean(int x0, int y0) const {
    // Colour weighted by alpha, so see-through texels do not darken the edges of cut-outs.
    int r = 0, g = 0, b = 0, a = 0;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            // On a side of length 1 the clamp reads the same texel twice, so there are still four
            // samples to divide by.
            Rgba8 p = At(std::min(x0 + dx, width_ - 1), std::min(y0 + dy, height_ - 1));
            r += p.r * p.a;
            g += p.g * p.a;
            b += p.b * p.a;
            a += p.a;
        }
    if (a == 0)
        return {};
    // One opaque red texel among three clear ones gives r = 255 * 255 / 255 = 255 and a = 255 / 4
    // = 63: the red stays pure, only fainter.
    return {static_cast<std::uint8_t>(r / a), static_cast<std::uint8_t>(g / a),
            static_cast<std::uint8_t>(b / a), static_cast<std::uint8_t>(a / 4)};
}

} // namespace engine
