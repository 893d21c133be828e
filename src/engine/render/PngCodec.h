#pragma once

#include "engine/render/Image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// PNG bytes of an image, and an image from PNG bytes (any PNG, read as RGBA); nothing for bytes
// that are not a picture.
std::vector<std::uint8_t> EncodePng(const Image& image);
std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes);

// The image scaled to `width` pixels across, the height following the aspect, each output pixel
// the mean of the source pixels it covers.
Image ScaledToWidth(const Image& image, int width);

} // namespace engine
