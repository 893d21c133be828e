#pragma once

#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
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
//
// A picture may instead be painted on first use: its size and level count are known at once, its
// pixels are painted the first time something reads them (from any thread, once; a second reader
// waits for the first). A run that draws nothing never paints it, and a worker can paint it
// ahead of time (Prepare). Once a backend holds all of it, a painted picture gives its pixels
// back (PixelsUploaded): nothing else reads them, and should anything read them later they are
// painted again.
class Texture2D : public Texture {
public:
    using Painter = std::function<std::vector<Image>()>;

    explicit Texture2D(Image image, bool generateMipmaps = false);
    Texture2D(std::vector<Image> mipChain);
    // The painter must give levelCount levels, the first width x height.
    Texture2D(int width, int height, int levelCount, Painter paint);

    int width() const override { return width_; }
    int height() const override { return height_; }
    // Paints the picture first if it is not painted yet.
    const std::vector<Image>& levels() const;
    const Image& image() const { return levels().front(); }
    // Paints the picture ahead unless it is painted, or was and has been given back.
    void Prepare() const;
    // The pixels are there: reading them will not wait for a painter.
    bool painted() const { return state_.load(std::memory_order_acquire) == State::Painted; }
    // Called by a backend once it holds every level: a painted picture lets its pixels go.
    void PixelsUploaded() const;
    bool generateMipmaps() const { return generateMipmaps_; }
    bool hasMipmaps() const { return generateMipmaps_ || levelCount_ > 1; }
    // Raised whenever the pixels change so the backend uploads them again.
    std::uint64_t version() const { return version_; }
    void SetImage(Image image);

private:
    enum class State { Unpainted, Painted, GivenBack };
    void Paint() const;

    int width_ = 0;
    int height_ = 0;
    int levelCount_ = 1;
    // Kept after painting, to paint again what was given back; none for pictures given whole.
    Painter paint_;
    mutable std::vector<Image> levels_;
    mutable std::mutex paintLock_;
    mutable std::atomic<State> state_ = State::Unpainted;
    bool generateMipmaps_ = false;
    std::uint64_t version_ = 1;
};

} // namespace engine
