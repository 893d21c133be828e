/*
 * Packs glyph bitmaps left to right into rows, top to bottom, on square pages. Add writes at the
 * pen, which together with the row height describes the last page alone, so earlier pages get no
 * more glyphs.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
constexpr int kGap = 1; // keeps linear filtering from reading a neighbour's edge
}

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages) : pageSize_(pageSize), maxPages_(maxPages) {}

bool GlyphAtlas::Fits(int width, int height) const {
    return pen_.x + width + kGap <= pageSize_ && pen_.y + height + kGap <= pageSize_;
}

// The version starts at 1, so a reader that keeps 0 for "not uploaded yet" sees a new page as
// changed.
void GlyphAtlas::NewPage() {
    pages_.push_back(
        {std::vector<std::uint8_t>(
             static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_), 0),
         1});
    pen_ = {kGap, kGap};
    rowHeight_ = 0;
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Add(int width, int height, const std::uint8_t* rows,
                                                int pitch) {
    // Counts a gap on both sides: a 1024 page takes at most 1022 pixels, so whatever passes here
    // fits an empty page.
    if (width + 2 * kGap > pageSize_ || height + 2 * kGap > pageSize_)
        return std::nullopt;
    if (pages_.empty())
        NewPage();
    if (!Fits(width, height)) {
        pen_ = {kGap, pen_.y + rowHeight_ + kGap};
        rowHeight_ = 0;
    }
    if (!Fits(width, height)) {
        if (static_cast<int>(pages_.size()) >= maxPages_)
            return std::nullopt;
        NewPage();
    }
    Slot slot{static_cast<int>(pages_.size()) - 1, pen_};
    Page& page = pages_.back();
    for (int y = 0; y < height; ++y)
        std::memcpy(
            &page.pixels[static_cast<std::size_t>((slot.origin.y + y) * pageSize_ + slot.origin.x)],
            rows + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::size_t>(width));
    ++page.version;
    // A glyph 20 wide placed at x = 1 moves the pen to 22, leaving column 21 blank.
    pen_.x += width + kGap;
    rowHeight_ = std::max(rowHeight_, height);
    return slot;
}

} // namespace platform
