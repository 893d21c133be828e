#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace platform {

// Square coverage pages (one byte a pixel, row 0 at the top) that glyph bitmaps are packed into
// in rows as they are first needed. A full page starts the next; each page counts its changes
// so the renderer uploads only what changed.
class GlyphAtlas {
public:
    struct Page {
        std::vector<std::uint8_t> pixels;
        std::uint64_t version = 0;
    };
    struct Slot {
        int page = 0;
        glm::ivec2 origin{0}; // top-left pixel
    };

    explicit GlyphAtlas(int pageSize = 1024, int maxPages = 16);

    // Copies a bitmap (rows top to bottom, pitch bytes apart) in; nothing when every page is full.
    std::optional<Slot> Add(int width, int height, const std::uint8_t* rows, int pitch);
    int pageSize() const { return pageSize_; }
    const std::vector<Page>& pages() const { return pages_; }

private:
    bool Fits(int width, int height) const;
    void NewPage();

    int pageSize_;
    int maxPages_;
    std::vector<Page> pages_;
    glm::ivec2 pen_{1, 1};
    int rowHeight_ = 0;
};

} // namespace platform
