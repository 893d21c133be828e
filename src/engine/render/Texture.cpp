/*
 * Holds a picture's mip levels in memory and, when given a painter, makes them on demand. Reading
 * goes through levels(), which paints under paintLock_ unless the state is already Painted.
 * PixelsUploaded frees painted levels and marks them GivenBack, after which levels() paints them
 * again.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

Texture2D::Texture2D(Image image, bool generateMipmaps)
    : width_(image.width()), height_(image.height()), generateMipmaps_(generateMipmaps) {
    levels_.push_back(std::move(image));
    state_ = State::Painted;
}

// levelCount_ is declared before levels_, so the size is read before the chain is moved from.
Texture2D::Texture2D(std::vector<Image> mipChain)
    : levelCount_(static_cast<int>(mipChain.size())), levels_(std::move(mipChain)) {
    assert(!levels_.empty());
    width_ = levels_.front().width();
    height_ = levels_.front().height();
    state_ = State::Painted;
}

Texture2D::Texture2D(int width, int height, int levelCount, Painter paint)
    : width_(width), height_(height), levelCount_(levelCount), paint_(std::move(paint)) {
    assert(width > 0 && height > 0 && levelCount > 0 && paint_);
}

const std::vector<Image>& Texture2D::levels() const {
    if (state_.load(std::memory_order_acquire) == State::Painted)
        return levels_;
    // The state is read again under the lock, since another thread may have painted while this one
    // waited. The release store pairs with the acquire load above, so a reader that sees Painted
    // also sees the pixels.
    std::lock_guard hold(paintLock_);
    if (state_.load(std::memory_order_relaxed) != State::Painted) {
        Paint();
        state_.store(State::Painted, std::memory_order_release);
    }
    return levels_;
}

void Texture2D::Prepare() const {
    if (state_.load(std::memory_order_acquire) == State::Unpainted)
        levels();
}

void Texture2D::PixelsUploaded() const {
    // Without a painter the pixels could not be made again, so they are kept.
    if (!paint_)
        return;
    std::lock_guard hold(paintLock_);
    std::vector<Image>().swap(levels_);
    state_.store(State::GivenBack, std::memory_order_release);
}

void Texture2D::Paint() const {
    levels_ = paint_();
    if (!levels_.empty() && levels_.front().width() == width_ &&
        levels_.front().height() == height_ && static_cast<int>(levels_.size()) == levelCount_)
        return;
    // The size the renderer was told stays true: a blank picture rather than a wrong one.
    log::Error("render", "a painted picture came out {} levels of {} x {}, not {} of {} x {}",
               levels_.size(), levels_.empty() ? 0 : levels_.front().width(),
               levels_.empty() ? 0 : levels_.front().height(), levelCount_, width_, height_);
    levels_.clear();
    for (int level = 0; level < levelCount_; ++level)
        levels_.emplace_back(std::max(width_ >> level, 1), std::max(height_ >> level, 1));
}

void Texture2D::SetImage(Image image) {
    // Settles the state at Painted first; otherwise a later levels() would call the painter
    // cleared below.
    levels();
    // The picture is this one from now on: nothing paints the old one again.
    paint_ = nullptr;
    width_ = image.width();
    height_ = image.height();
    levelCount_ = 1;
    levels_.clear();
    levels_.push_back(std::move(image));
    ++version_;
}

} // namespace engine
