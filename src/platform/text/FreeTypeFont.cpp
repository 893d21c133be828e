/*
 * Opens one font face with FreeType and turns characters into metrics plus a place in a glyph
 * atlas. Glyph answers from a cache and calls Rasterise on a miss, which renders the bitmap, packs
 * it and works out its texture coordinates. If the face cannot be opened, face_ is not set and
 * Glyph returns default infos.
 */
#include "platform/text/FreeTypeFont.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace platform {

// As a member this is destroyed after the body of ~FreeTypeFont has run, so the face is released
// before the library it belongs to.
struct FreeTypeFont::Library {
    FT_Library handle = nullptr;
    ~Library() {
        if (handle)
            FT_Done_FreeType(handle);
    }
};

namespace {

FT_Face AsFace(void* face) {
    return static_cast<FT_Face>(face);
}

// Size in the upper 32 bits, character in the lower: U+0041 at 16 px gives 0x1000000041. Two sizes
// of one character therefore never collide.
std::uint64_t KeyOf(char32_t codepoint, int pixelSize) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
}

constexpr int kMaxPixelSize = 256;

} // namespace

FreeTypeFont::FreeTypeFont(const std::filesystem::path& path, int faceIndex, int atlasPageSize)
    : library_(std::make_unique<Library>()), atlas_(atlasPageSize) {
    if (FT_Init_FreeType(&library_->handle) != 0) {
        engine::log::Error("text", "FreeType could not start; text will not show");
        library_->handle = nullptr;
        return;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library_->handle, path.c_str(), faceIndex, &face) != 0) {
        engine::log::Error("text", "cannot open font {} (face {}); text will not show",
                           path.string(), faceIndex);
        return;
    }
    face_ = face;
    // At least 1, because the line metrics divide by it.
    unitsPerEm_ = std::max<float>(1.0f, face->units_per_EM);
    ascender_ = static_cast<float>(face->ascender);
    height_ = static_cast<float>(face->height);
}

FreeTypeFont::~FreeTypeFont() {
    if (face_)
        FT_Done_Face(AsFace(face_));
}

// Scales font units to pixels and rounds up: a height of 2400 with 2048 units per em at 16 px is
// 18.75, so 19.
float FreeTypeFont::LineHeight(int pixelSize) const {
    return std::ceil(height_ * static_cast<float>(pixelSize) / unitsPerEm_);
}

float FreeTypeFont::Ascender(int pixelSize) const {
    return std::ceil(ascender_ * static_cast<float>(pixelSize) / unitsPerEm_);
}

engine::ui::GlyphInfo FreeTypeFont::Glyph(char32_t codepoint, int pixelSize) {
    if (!face_)
        return {};
    // Clamped before the key is built, so a request for 300 px shares the entry for 256.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    std::uint64_t key = KeyOf(codepoint, pixelSize);
    if (auto found = glyphs_.find(key); found != glyphs_.end())
        return found->second;
    engine::ui::GlyphInfo glyph = Rasterise(codepoint, pixelSize);
    // Failed results are stored too, so a glyph that cannot be drawn is neither retried nor logged
    // again at this size.
    glyphs_.emplace(key, glyph);
    return glyph;
}

engine::ui::GlyphInfo FreeTypeFont::Rasterise(char32_t codepoint, int pixelSize) {
    FT_Face face = AsFace(face_);
    engine::ui::GlyphInfo glyph;
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0) {
        // insert reports true only the first time, so a missing character is logged once, whatever
        // sizes are asked for.
        if (reportedMissing_.insert(codepoint).second)
            engine::log::Warning("text", "the font has no glyph for U+{:04X}",
                                 static_cast<unsigned>(codepoint));
        // Ends the recursion below when the font lacks even the question mark.
        if (codepoint == U'?')
            return glyph;
        glyph = Glyph(U'?', pixelSize);
        glyph.found = false;
        return glyph;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        engine::log::Warning("text", "cannot render U+{:04X}", static_cast<unsigned>(codepoint));
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.found = true;
    // FreeType gives the advance in 64ths of a pixel, so 640 means 10 pixels.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
    glyph.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.rows)};
    // Blank characters such as a space end here with their advance set and take no room in the
    // atlas.
    if (bitmap.width == 0 || bitmap.rows == 0)
        return glyph;
    auto placed = atlas_.Add(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                             bitmap.buffer, bitmap.pitch);
    if (!placed) {
        engine::log::Warning("text", "the glyph atlas is full; U+{:04X} at {} px is not shown",
                             static_cast<unsigned>(codepoint), pixelSize);
        return glyph;
    }
    // Picture-space uv: (0,0) at the bottom-left of the page, whose row 0 is its top.
    auto page = static_cast<float>(atlas_.pageSize());
    glyph.visible = true;
    glyph.page = placed->page;
    // The v axis is flipped, so the glyph's bottom row gives the smaller value: on a 256-pixel
    // page, 64 rows placed at y 64 run from 1 - 128/256 = 0.5 to 1 - 64/256 = 0.75.
    glyph.uvMin = {static_cast<float>(placed->origin.x) / page,
                   1.0f -
                       static_cast<float>(placed->origin.y + static_cast<int>(bitmap.rows)) / page};
    glyph.uvMax = {static_cast<float>(placed->origin.x + static_cast<int>(bitmap.width)) / page,
                   1.0f - static_cast<float>(placed->origin.y) / page};
    return glyph;
}

} // namespace platform
