#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::gl {

struct Glyph {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f}; // uv of the bitmap (v down the texture)
    glm::vec2 size{0.0f};               // bitmap pixels at the atlas size
    glm::vec2 bearing{0.0f};            // left, top from the pen position
    float advance = 0.0f;
};

// Glyphs rasterised on demand by FreeType at one pixel size into a single coverage texture;
// text of any size scales these. Chinese and Latin come from the same CJK font.
class GlyphAtlas {
public:
    static constexpr int kPixelSize = 48;
    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool valid() const { return face_ != nullptr; }
    const Glyph* Find(char32_t codepoint);
    float lineHeight() const { return lineHeight_; }
    float ascender() const { return ascender_; }
    GLuint texture() const { return texture_; }
    // Uploads glyphs added since the last call.
    void Upload();

    static std::vector<char32_t> DecodeUtf8(std::string_view text);

private:
    bool Rasterise(char32_t codepoint, Glyph& glyph);

    void* library_ = nullptr; // FT_Library, kept opaque here
    void* face_ = nullptr;    // FT_Face
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    static constexpr int size_ = 1024;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool dirty_ = false;
    GLuint texture_ = 0;
    float lineHeight_ = kPixelSize * 1.2f;
    float ascender_ = kPixelSize * 0.9f;
};

} // namespace platform::gl
