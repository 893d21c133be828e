#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Tightly packed RGBA pixels, row 0 at the top.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 colour);
    std::span<const std::uint8_t> bytes() const;
    // The image halved in both directions, each output pixel the mean of a 2 x 2 block.
    Image Halved() const;

private:
    Rgba8 BlockMean(int x0, int y0) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba8> pixels_;
};

} // namespace engine
