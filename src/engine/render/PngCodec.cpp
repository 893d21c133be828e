/*
 * Converts images to and from PNG bytes through stb, and resizes them by averaging blocks of
 * pixels. Pixels pass through as 8-bit RGBA, and empty input yields an empty vector, nullopt or a
 * default image.
 */
#include "engine/render/PngCodec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <climits>

namespace engine {
namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
    std::vector<std::uint8_t> out;
    if (image.empty())
        return out;
    stbi_write_png_to_func(AppendBytes, &out, image.width(), image.height(), 4,
                           image.bytes().data(), image.width() * 4);
    return out;
}

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes) {
    // stb takes the length as an int, so longer input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds, which the four-byte step below
    // relies on.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    if (pixels == nullptr)
        return std::nullopt;
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const stbi_uc* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
            image.Set(x, y, {p[0], p[1], p[2], p[3]});
        }
    stbi_image_free(pixels);
    return image;
}

Image ScaledToWidth(const Image& image, int width) {
    if (image.empty() || width <= 0)
        return {};
    // A very wide image could round down to no rows, so at least one is kept.
    const int height = std::max(1, image.height() * width / image.width());
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * image.height() / height;
        // Going from 5 rows to 2 averages rows 0 to 1, then 2 to 4, using each row once. When
        // enlarging, start and end can coincide; taking at least one row keeps n below from being
        // zero.
        const int y1 = std::max(y0 + 1, (y + 1) * image.height() / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * image.width() / width;
            const int x1 = std::max(x0 + 1, (x + 1) * image.width() / width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    Rgba8 p = image.At(sx, sy);
                    sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
                }
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            // Each channel is averaged by itself, colour not weighted by alpha, and the division
            // rounds down.
            out.Set(x, y,
                    {static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
                     static_cast<std::uint8_t>(sum[2] / n), static_cast<std::uint8_t>(sum[3] / n)});
        }
    }
    return out;
}

} // namespace engine
