#include "engine/core/Noise.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {
namespace {

// Ken Perlin's reference permutation (public domain), repeated to avoid index wrapping.
constexpr std::array<std::uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}

// Where a coordinate lies in the lattice, with the terms of the noise that depend on it alone.
struct Axis {
    int cell = 0;          // lattice cell, wrapped at 256
    float fraction = 0.0f; // offset within the cell
    float fade = 0.0f;     // the eased fraction that blends the cell's corners
};

Axis AxisOf(float value) {
    float floorValue = std::floor(value);
    // Wrapping the lattice at 256 keeps huge coordinates well defined.
    Axis axis;
    axis.cell = static_cast<int>(static_cast<long long>(floorValue) & 255);
    axis.fraction = value - floorValue;
    axis.fade = Fade(axis.fraction);
    return axis;
}

// The four corners' gradients blended; px0 and px1 are the first permutation step of the
// cell's two x corners.
float Blend(int px0, int px1, const Axis& x, const Axis& y) {
    const float fx = x.fraction, fy = y.fraction;
    float n00 = Gradient(kPermutation[(px0 + y.cell) & 255], fx, fy);
    float n10 = Gradient(kPermutation[(px1 + y.cell) & 255], fx - 1.0f, fy);
    float n01 = Gradient(kPermutation[(px0 + y.cell + 1) & 255], fx, fy - 1.0f);
    float n11 = Gradient(kPermutation[(px1 + y.cell + 1) & 255], fx - 1.0f, fy - 1.0f);
    float nx0 = n00 + x.fade * (n10 - n00);
    float nx1 = n01 + x.fade * (n11 - n01);
    float n = nx0 + y.fade * (nx1 - nx0);
    // The raw value lies within about -1..1; map it onto about 0..1.
    return 0.5f + 0.5f * n;
}

} // namespace

float PerlinNoise(float x, float y) {
    const Axis axisX = AxisOf(x);
    return Blend(kPermutation[axisX.cell], kPermutation[(axisX.cell + 1) & 255], axisX, AxisOf(y));
}

void PerlinNoiseGrid(std::span<const float> xs, std::span<const float> ys, std::span<float> out) {
    assert(out.size() >= xs.size() * ys.size());
    // The y terms are kept for up to 16 points at a time (a chunk's grid is 10 x 10).
    constexpr std::size_t kKept = 16;
    std::array<Axis, kKept> axesY;
    for (std::size_t j0 = 0; j0 < ys.size(); j0 += kKept) {
        const std::size_t count = std::min(kKept, ys.size() - j0);
        for (std::size_t j = 0; j < count; ++j)
            axesY[j] = AxisOf(ys[j0 + j]);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const Axis axisX = AxisOf(xs[i]);
            const int px0 = kPermutation[axisX.cell];
            const int px1 = kPermutation[(axisX.cell + 1) & 255];
            for (std::size_t j = 0; j < count; ++j)
                out[i * ys.size() + j0 + j] = Blend(px0, px1, axisX, axesY[j]);
        }
    }
}

} // namespace engine
