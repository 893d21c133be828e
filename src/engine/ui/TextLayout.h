#pragma once

#include "engine/core/TextAnchor.h"
#include "engine/ui/Font.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

using engine::TextAnchor;

// UTF-8 to code points; a malformed byte becomes U+FFFD so damaged text still shows something.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

struct TextSettings {
    int pixelSize = 32;
    glm::vec2 box{0.0f}; // pixels
    bool wrap = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// Text placed in a box, in pixels from the box's top-left corner, y down. Lines break at
// explicit line feeds and, when wrapping, at spaces and between Chinese characters (never
// before closing or after opening punctuation); a word wider than the box is cut where it must.
struct TextLayout {
    struct Line {
        std::size_t begin = 0, end = 0; // code point range, trailing spaces included
        float x = 0.0f;                 // left edge after alignment
        float width = 0.0f;             // without trailing spaces
        float baseline = 0.0f;
    };
    struct PlacedGlyph {
        GlyphInfo glyph;
        glm::vec2 pen{0.0f}; // on the baseline
    };

    std::u32string codepoints;
    std::vector<Line> lines;
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> penX; // pen position before each code point, and one past the end
    std::vector<std::size_t> lineOf;
    float lineHeight = 0.0f;
    float ascender = 0.0f;
    glm::vec2 extent{0.0f}; // widest line, height of all lines

    static TextLayout Build(std::string_view text, Font& font, const TextSettings& settings);
    // The caret before code point index (0..size): top-left of the caret in layout pixels.
    glm::vec2 CaretPosition(std::size_t index) const;
};

bool IsCjk(char32_t codepoint);

} // namespace engine::ui
