/*
 * Checks that glyphs are rasterised into atlas pages and reused, and that the atlas packs bitmaps
 * with a gap between them until its page limit. The font tests go through Glyph and read the
 * pixels back from the font's own atlas, so they need a CJK font installed; the packing test feeds
 * a small atlas by hand.
 */
#include "platform/text/GlyphAtlas.h"

#include "platform/text/FreeTypeFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Coverage summed over a glyph's place on its page.
int InkOf(const platform::FreeTypeFont& font, const engine::ui::GlyphInfo& glyph) {
    const auto& page = font.atlas().pages().at(static_cast<std::size_t>(glyph.page));
    int size = font.atlas().pageSize();
    int x0 = static_cast<int>(glyph.uvMin.x * size), x1 = static_cast<int>(glyph.uvMax.x * size);
    // Pixel rows run downwards while v runs upwards, so uvMax.y gives the first row. On a 32 pixel
    // page, uvMax.y = 31/32 gives row 1.
    int y0 = static_cast<int>((1.0f - glyph.uvMax.y) * size),
        y1 = static_cast<int>((1.0f - glyph.uvMin.y) * size);
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ink += page.pixels[static_cast<std::size_t>(y * size + x)];
    return ink;
}

} // namespace

TEST(FreeTypeFont, ChineseAndLatinGlyphsAreRasterisedOnceAtEachSize) {
    platform::FreeTypeFont font;
    ASSERT_TRUE(font.valid()) << "the CJK font package is missing";
    engine::ui::GlyphInfo dragon = font.Glyph(U'龙', 32);
    ASSERT_TRUE(dragon.found);
    ASSERT_TRUE(dragon.visible);
    EXPECT_NEAR(dragon.advance, 32.0f, 2.0f) << "Chinese characters are square";
    EXPECT_GT(dragon.size.x, 20.0f);
    // Asks for as much ink as 40 fully covered pixels.
    EXPECT_GT(InkOf(font, dragon), 255 * 40) << "the bitmap landed in the atlas";
    engine::ui::GlyphInfo letter = font.Glyph(U'a', 32);
    EXPECT_LT(letter.advance, dragon.advance);
    std::size_t count = font.glyphCount();
    EXPECT_EQ(font.Glyph(U'龙', 32).uvMin, dragon.uvMin);
    EXPECT_EQ(font.glyphCount(), count) << "a glyph is rasterised once";
    // Size is part of what identifies a glyph, so the same character at 64 adds one entry.
    engine::ui::GlyphInfo big = font.Glyph(U'龙', 64);
    EXPECT_EQ(font.glyphCount(), count + 1);
    EXPECT_NEAR(big.size.x, dragon.size.x * 2.0f, 3.0f);
    EXPECT_FALSE(font.Glyph(U' ', 32).visible);
    EXPECT_GT(font.Glyph(U' ', 32).advance, 0.0f);
    EXPECT_GT(font.LineHeight(32), 32.0f * 0.9f);
}

TEST(FreeTypeFont, AMissingCharacterShowsAsAQuestionMarkAndAMissingFileAsNothing) {
    platform::FreeTypeFont font;
    ASSERT_TRUE(font.valid());
    engine::ui::GlyphInfo unknown = font.Glyph(0x10FFFD, 24); // private use, in no font
    EXPECT_FALSE(unknown.found);
    EXPECT_TRUE(unknown.visible);
    // The fallback shares the question mark's place in the atlas, and found is what tells the two
    // apart.
    EXPECT_EQ(unknown.uvMin, font.Glyph(U'?', 24).uvMin);

    platform::FreeTypeFont missing("/nonexistent/font.ttc");
    EXPECT_FALSE(missing.valid());
    EXPECT_FALSE(missing.Glyph(U'a', 24).visible);
}

TEST(GlyphAtlas, BitmapsPackIntoRowsAndThenNewPagesUntilTheLimit) {
    platform::GlyphAtlas atlas(32, 2);
    std::vector<std::uint8_t> bitmap(10 * 20); // 10 wide, 8 tall, pitch 20
    std::iota(bitmap.begin(), bitmap.end(), std::uint8_t{1});
    auto first = atlas.Add(10, 8, bitmap.data(), 20);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->origin, glm::ivec2(1, 1));
    // The bitmap starts at (1, 1), so x = 1, y = 2 is the start of its second row, one pitch of 20
    // bytes in.
    EXPECT_EQ(atlas.pages()[0].pixels[static_cast<std::size_t>(2 * 32 + 1)], bitmap[20])
        << "rows follow the pitch";
    auto second = atlas.Add(10, 8, bitmap.data(), 20);
    // One pixel is left between bitmaps: 1 + 10 + 1 = 12. A third would start at 23 and end at 33,
    // past 32, so it opens a row at 1 + 8 + 1 = 10.
    EXPECT_EQ(second->origin, glm::ivec2(12, 1));
    auto third = atlas.Add(10, 8, bitmap.data(), 20); // past the row's end
    EXPECT_EQ(third->origin, glm::ivec2(1, 10));
    std::vector<std::optional<platform::GlyphAtlas::Slot>> rest;
    // Rows start at 1, 10 and 19 with two bitmaps each, so a page takes 6 and both pages 12. With
    // the three above, 15 are asked for and the last must be refused.
    for (int i = 0; i < 12; ++i)
        rest.push_back(atlas.Add(10, 8, bitmap.data(), 20));
    EXPECT_EQ(atlas.pages().size(), 2u);
    EXPECT_TRUE(std::any_of(rest.begin(), rest.end(), [](auto& s) { return s && s->page == 1; }));
    EXPECT_FALSE(rest.back()) << "every page full: nothing more is taken";
    EXPECT_FALSE(atlas.Add(40, 4, bitmap.data(), 40)) << "wider than a page";
}
