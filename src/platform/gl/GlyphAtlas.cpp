/*
 * Turns code points into bitmaps with FreeType and packs them into one single-channel texture, in
 * rows filled by a pen that moves right, then down. Find rasterises a glyph on first request into
 * the pixel copy in memory and marks it dirty; Upload sends that copy to GL, so it has to run
 * after a text's Finds and before its draw. Without a font every Find returns null.
 */
#include "platform/gl/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <ft2build.h>

#include <array>
#include <filesystem>
#include FT_FREETYPE_H

namespace platform::gl {
namespace {

constexpr std::array kFontPaths = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

FT_Library Library(void* p) {
    return static_cast<FT_Library>(p);
}
FT_Face Face(void* p) {
    return static_cast<FT_Face>(p);
}

} // namespace

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<std::size_t>(size_ * size_), 0) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        engine::log::Error("render", "the font library does not start; text stays blank");
        return;
    }
    library_ = library;
    for (const char* path : kFontPaths) {
        if (!std::filesystem::exists(path))
            continue;
        FT_Face face = nullptr;
        if (FT_New_Face(library, path, 0, &face) == 0) {
            FT_Set_Pixel_Sizes(face, 0, kPixelSize);
            face_ = face;
            // FreeType gives scaled metrics in 64ths of a pixel: 3072 is 48 pixels.
            lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
            ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
            engine::log::Info("render", "text font {}", path);
            break;
        }
    }
    if (face_ == nullptr)
        engine::log::Error("render", "no font found; text stays blank");
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The texture is deleted directly, so the context must still be current. The face goes before the
// library, whose end would destroy it too.
GlyphAtlas::~GlyphAtlas() {
    glDeleteTextures(1, &texture_);
    if (face_ != nullptr)
        FT_Done_Face(Face(face_));
    if (library_ != nullptr)
        FT_Done_FreeType(Library(library_));
}

const Glyph* GlyphAtlas::Find(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end())
        return &it->second;
    Glyph glyph;
    if (!Rasterise(codepoint, glyph))
        return nullptr;
    // Entries are never erased and the map keeps its nodes in place as it grows, so the pointer
    // stays good for the atlas's lifetime.
    return &glyphs_.emplace(codepoint, glyph).first->second;
}

bool GlyphAtlas::Rasterise(char32_t codepoint, Glyph& glyph) {
    if (face_ == nullptr)
        return false;
    FT_Face face = Face(face_);
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0)
        return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    // The spare pixel keeps linear filtering from mixing in a neighbour. With penX_ at 990, a
    // glyph 40 wide reaches 1031, past 1024, so it starts a new row below the tallest glyph of
    // this one.
    if (penX_ + w + 1 >= size_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 >= size_) {
        engine::log::Warning("render", "glyph atlas full; U+{:04X} not drawn",
                             static_cast<unsigned>(codepoint));
        return false;
    }
    // Source rows lie `pitch` bytes apart, which may be more than the width.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels_[static_cast<std::size_t>((penY_ + y) * size_ + penX_ + x)] =
                bitmap.buffer[y * bitmap.pitch + x];
    auto s = static_cast<float>(size_);
    glyph.uvMin = {static_cast<float>(penX_) / s, static_cast<float>(penY_) / s};
    glyph.uvMax = {static_cast<float>(penX_ + w) / s, static_cast<float>(penY_ + h) / s};
    glyph.size = {static_cast<float>(w), static_cast<float>(h)};
    glyph.bearing = {static_cast<float>(face->glyph->bitmap_left),
                     static_cast<float>(face->glyph->bitmap_top)};
    glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    dirty_ = true;
    return true;
}

void GlyphAtlas::Upload() {
    if (!dirty_)
        return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size_, size_, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    dirty_ = false;
}

std::vector<char32_t> GlyphAtlas::DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow. For C3 A9, C3 >> 5 is 6, so one
        // follows; the mask 0x1f leaves 3, and 3 << 6 joined with 0x29 gives U+00E9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A stray continuation byte or a sequence cut off by the end of the text yields '?' and
        // skips one byte, so decoding always moves on.
        if (extra < 0 ||
            i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) |
                 (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace platform::gl
