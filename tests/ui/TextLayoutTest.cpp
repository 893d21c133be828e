/*
 * Checks how text is split into lines, aligned, decoded and drawn, using FakeFont so that widths
 * are known in advance. TextLayout::Build turns UTF-8 into code points and lines that refer to
 * ranges of them, and caret places are found by code point index. Most cases need no canvas; the
 * last one lays out and builds a real Text to see which glyph size is asked for.
 */
#include "engine/ui/TextLayout.h"

#include "UiFixture.h"

using namespace engine::ui;

namespace {

std::vector<std::string> Lines(std::string_view text, float width) {
    FakeFont font;
    TextSettings settings{10, {width, 100.0f}, true, TextAnchor::UpperLeft};
    TextLayout layout = TextLayout::Build(text, font, settings);
    std::vector<std::string> lines;
    for (const TextLayout::Line& line : layout.lines) {
        std::u32string part = layout.codepoints.substr(line.begin, line.end - line.begin);
        // A line's range can take in the space or line feed it broke at, so these are removed
        // before comparing.
        while (!part.empty() && (part.back() == U' ' || part.back() == U'\n'))
            part.pop_back();
        lines.push_back(EncodeUtf8(part));
    }
    return lines;
}

} // namespace

// Letters are 5 wide, Chinese characters 10, spaces 2.5 (FakeFont at 10 pixels).
TEST(TextLayout, LinesBreakAtSpacesBetweenChineseCharactersAndAtLineFeeds) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // In the third case 我们去 would fill the 30 units exactly, but the stop would then open the next
    // line, so 去 moves down with it. A line feed at the very end leaves an empty last line.
    const Case cases[] = {
        {"hello world", 40.0f, {"hello", "world"}}, {"你好小飞龙", 30.0f, {"你好小", "飞龙"}},
        {"我们去。好", 30.0f, {"我们", "去。好"}}, // no line starts with 。
        {"abcdefghij", 30.0f, {"abcdef", "ghij"}}, // a long word is cut
        {"one\ntwo", 500.0f, {"one", "two"}},       {"line\n", 500.0f, {"line", ""}},
        {"Hi 飞龙!", 500.0f, {"Hi 飞龙!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Lines(c.text, c.width), c.lines);
    }
}

TEST(TextLayout, AlignmentPlacesLinesAndTheCaretFollowsThem) {
    FakeFont font;
    TextLayout centred =
        TextLayout::Build("ab", font, {10, {100.0f, 50.0f}, false, TextAnchor::MiddleCenter});
    // "ab" is 10 wide, so (100 - 10) / 2 = 45 is left on either side. The line is 12.5 tall with
    // its baseline 10 below its top, and y is measured downwards.
    EXPECT_FLOAT_EQ(centred.lines[0].x, 45.0f);
    EXPECT_FLOAT_EQ(centred.lines[0].baseline, (50.0f - 12.5f) * 0.5f + 10.0f);
    EXPECT_FLOAT_EQ(centred.CaretPosition(1).x, 50.0f);
    // An index past the end is held at the end of the text: 45 + 10 = 55.
    EXPECT_FLOAT_EQ(centred.CaretPosition(99).x, 55.0f);
    TextLayout right =
        TextLayout::Build("ab\ncd", font, {10, {100.0f, 50.0f}, true, TextAnchor::LowerRight});
    // The line feed counts as index 2, so index 3 stands before c, at the start of the second
    // line.
    EXPECT_FLOAT_EQ(right.CaretPosition(3).x, 90.0f);
    EXPECT_FLOAT_EQ(right.CaretPosition(3).y, 50.0f - 12.5f);
}

TEST(TextLayout, Utf8RoundTripsAndDamagedBytesShowAsReplacements) {
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("你好, dragon 🐉")), "你好, dragon 🐉");
    // The literal is split because a hex escape would otherwise take in the b as another digit.
    EXPECT_EQ(DecodeUtf8("a\xff"
                         "b"),
              (std::u32string{U'a', 0xFFFD, U'b'}));
    // Two bytes of a three-byte character give one replacement for each byte.
    EXPECT_EQ(DecodeUtf8("\xe4\xbd"), (std::u32string{0xFFFD, 0xFFFD})); // cut short
}

TEST_F(UiTest, TextIsRasterisedAtTheSizeItCoversOnScreen) {
    // Notes the pixel size of every glyph request and then answers as FakeFont does.
    struct Recording : FakeFont {
        std::vector<int> sizes;
        GlyphInfo Glyph(char32_t c, int pixelSize) override {
            sizes.push_back(pixelSize);
            return FakeFont::Glyph(c, pixelSize);
        }
    } recording;
    Text& label = CreateText(root(), "Label", "飞", 30.0f);
    label.font = &recording;
    RectOf(label).sizeDelta = {200.0f, 60.0f};
    UiMesh mesh;
    // Twice the 1280 x 720 reference, so size 30 has to be drawn from 60 pixel glyphs to look
    // sharp.
    canvas_->Layout({2560.0f, 1440.0f});
    canvas_->Build(mesh);
    ASSERT_EQ(mesh.quadCount(), 1u);
    EXPECT_EQ(recording.sizes.back(), 60);
    // The glyph quad is 30 canvas units tall whatever the screen.
    EXPECT_FLOAT_EQ(mesh.vertices()[3].position.y - mesh.vertices()[0].position.y, 30.0f);
}
