#pragma once

#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp };

// Anything a material or a screen widget can show: a picture in memory or a render target.
class Texture {
public:
    virtual ~Texture() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    TextureFilter filter = TextureFilter::Nearest;
    TextureWrap wrap = TextureWrap::Repeat;

    // Backend state; owned here so it dies with the texture.
    mutable GpuSlot gpu;
};

// A picture held in memory. Level 0 is the picture; further levels, when given, are used as the
// mip chain as they stand (the block atlas supplies its own so cells never bleed into each other).
class Texture2D : public Texture {
public:
    explicit Texture2D(Image image, bool generateMipmaps = false);
    Texture2D(std::vector<Image> mipChain);

    int width() const override { return levels_.front().width(); }
    int height() const override { return levels_.front().height(); }
    const std::vector<Image>& levels() const { return levels_; }
    const Image& image() const { return levels_.front(); }
    bool generateMipmaps() const { return generateMipmaps_; }
    bool hasMipmaps() const { return generateMipmaps_ || levels_.size() > 1; }
    // Raised whenever the pixels change so the backend uploads them again.
    std::uint64_t version() const { return version_; }
    void SetImage(Image image);

private:
    std::vector<Image> levels_;
    bool generateMipmaps_ = false;
    std::uint64_t version_ = 1;
};

} // namespace engine
