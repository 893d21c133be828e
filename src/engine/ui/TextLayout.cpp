/*
 * Turns UTF-8 text into placed glyphs, and converts between UTF-8 and code points. Build decodes
 * the text, fetches one GlyphInfo per code point, splits the code points into lines in a first
 * pass, then aligns the lines and places the glyphs in a second. Code points, infos, penX and
 * lineOf share one index and must stay in step. CaretPosition later reads penX and lineOf as Build
 * left them.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine::ui {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool ClosingPunctuation(char32_t c) {
    constexpr std::u32string_view closing = U"，。！？、；：）」』》】〉”’…,.!?;:)]}%";
    return closing.find(c) != std::u32string_view::npos;
}

bool OpeningPunctuation(char32_t c) {
    constexpr std::u32string_view opening = U"（「『《【〈“‘([{";
    return opening.find(c) != std::u32string_view::npos;
}

// Needs i >= 1. The punctuation tests come first so that they win over the others: there is no
// break before the bracket in "a )", though a space precedes it. Breaking after a space, not
// before it, leaves the space on the earlier line.
bool CanBreakBefore(const std::u32string& text, std::size_t i) {
    char32_t previous = text[i - 1], current = text[i];
    if (ClosingPunctuation(current) || OpeningPunctuation(previous))
        return false;
    if (previous == U' ')
        return true;
    return IsCjk(current) || IsCjk(previous);
}

int SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

float HorizontalFactor(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}

float VerticalFactor(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

} // namespace

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = SequenceLength(lead);
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            result.push_back(kReplacement);
            ++i;
            continue;
        }
        // The shift strips the length bits from the lead byte: for three bytes 0x7F >> 3 is 0x0F,
        // so E4 BD A0 builds 0x4, 0x13D, then 0x4F60.
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        result.push_back(valid ? value : kReplacement);
        // After a bad sequence only the lead byte is skipped, so E4 41 42 gives U+FFFD, 'A', 'B'
        // and the letters are not lost.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return result;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string result;
    for (char32_t c : text) {
        if (c < 0x80) {
            result.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (c >> 6)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (c >> 12)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (c >> 18)));
            result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return result;
}

TextLayout TextLayout::Build(std::string_view text, Font& font, const TextSettings& settings) {
    TextLayout layout;
    layout.codepoints = DecodeUtf8(text);
    const std::u32string& cps = layout.codepoints;
    layout.lineHeight = font.LineHeight(settings.pixelSize);
    layout.ascender = font.Ascender(settings.pixelSize);

    std::vector<GlyphInfo> infos;
    infos.reserve(cps.size());
    for (char32_t c : cps)
        infos.push_back(c == U'\n' ? GlyphInfo{} : font.Glyph(c, settings.pixelSize));

    auto widthOf = [&](std::size_t begin, std::size_t end) {
        while (end > begin && (cps[end - 1] == U' ' || cps[end - 1] == U'\n'))
            --end;
        float width = 0.0f;
        for (std::size_t i = begin; i < end; ++i)
            width += infos[i].advance;
        return width;
    };
    auto emit = [&](std::size_t begin, std::size_t end) {
        layout.lines.push_back({begin, end, 0.0f, widthOf(begin, end), 0.0f});
    };

    std::size_t lineStart = 0, lastBreak = 0;
    float x = 0.0f;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == U'\n') {
            emit(lineStart, i + 1);
            lineStart = lastBreak = i + 1;
            x = 0.0f;
            continue;
        }
        if (settings.wrap && i > lineStart && CanBreakBefore(cps, i))
            lastBreak = i;
        float advance = infos[i].advance;
        // A space never starts a wrap; it hangs past the edge, and widthOf leaves it out. With a
        // box 100 wide and advances of 30, "ab cd" stands at 90 after the space and 'c' would make
        // 120, so the line ends at index 3 with width 60. "abcd" has no break to go back to, so it
        // is cut before 'd'.
        if (settings.wrap && cps[i] != U' ' && i > lineStart && x + advance > settings.box.x) {
            std::size_t at = lastBreak > lineStart ? lastBreak : i;
            emit(lineStart, at);
            lineStart = lastBreak = at;
            x = 0.0f;
            for (std::size_t k = at; k < i; ++k)
                x += infos[k].advance;
        }
        x += advance;
    }
    // Runs even for empty text or after a final line feed, so there is at least one line for the
    // caret to stand on.
    emit(lineStart, cps.size());

    float totalHeight = layout.lineHeight * static_cast<float>(layout.lines.size());
    float top = (settings.box.y - totalHeight) * VerticalFactor(settings.alignment);
    layout.penX.assign(cps.size() + 1, 0.0f);
    layout.lineOf.assign(cps.size() + 1, 0);
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        Line& line = layout.lines[n];
        line.x = (settings.box.x - line.width) * HorizontalFactor(settings.alignment);
        line.baseline = top + layout.ascender + layout.lineHeight * static_cast<float>(n);
        float pen = line.x;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            layout.penX[i] = pen;
            layout.lineOf[i] = n;
            if (infos[i].visible)
                layout.glyphs.push_back({infos[i], {pen, line.baseline}});
            if (cps[i] != U'\n')
                pen += infos[i].advance;
        }
        // The next line overwrites this entry, since it begins at the same index. A caret at a
        // wrap thus stands at the start of the later line, and the last line fills the extra slot.
        layout.penX[line.end] = pen;
        layout.lineOf[line.end] = n;
        layout.extent.x = std::max(layout.extent.x, line.width);
    }
    layout.extent.y = totalHeight;
    return layout;
}

glm::vec2 TextLayout::CaretPosition(std::size_t index) const {
    index = std::min(index, codepoints.size());
    if (lines.empty())
        return {0.0f, 0.0f};
    const Line& line = lines[lineOf[index]];
    return {penX[index], line.baseline - ascender};
}

} // namespace engine::ui
