/*
 * Checks the painted block atlas, the arithmetic that finds a cell in it, and the texture that
 * carries it. The atlas is a grid of 60 by 60 cells, and a block's six faces lie side by side in
 * one row. The helpers read whole cells and reduce them to alpha counts, a mean colour or a yes or
 * no, so the tests state properties of the pictures and not single pixels. The last tests cover
 * Texture2D's painting on demand, on which the shared atlas texture relies.
 */
#include "engine/render/atlas/AtlasLayout.h"
#include "engine/render/atlas/BlockAtlas.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

using namespace engine;
using namespace engine::atlas;

namespace {

// Built on first use and shared by the tests, which only read it, so the painting is paid for
// once.
const Image& Atlas() {
    static const Image image = BuildBlockAtlasImage();
    return image;
}

// Counts the cell's pixels by alpha: fully clear, fully opaque.
struct Coverage {
    int clear = 0, opaque = 0;
};
// A pixel with an alpha between 1 and 254 counts in neither total, so the two can add up to less
// than the cell. The cell size is a parameter because it shrinks with each mip level.
Coverage CellCoverage(const Image& image, int cx, int cy, int cellPixels = kCellPixels) {
    Coverage c;
    for (int y = 0; y < cellPixels; ++y)
        for (int x = 0; x < cellPixels; ++x) {
            auto a = image.At(cx * cellPixels + x, cy * cellPixels + y).a;
            c.clear += a == 0;
            c.opaque += a == 255;
        }
    return c;
}

// Averages the raw channels on their 0 to 255 scale and leaves alpha out, so clear pixels weigh as
// much as opaque ones.
glm::vec3 MeanColour(const Image& image, int cx, int cy) {
    glm::vec3 sum(0.0f);
    for (int y = 0; y < kCellPixels; ++y)
        for (int x = 0; x < kCellPixels; ++x) {
            Rgba8 p = image.At(cx * kCellPixels + x, cy * kCellPixels + y);
            sum += glm::vec3(p.r, p.g, p.b);
        }
    return sum / float(kCellPixels * kCellPixels);
}

bool SamePicture(const Image& image, glm::ivec2 a, glm::ivec2 b) {
    for (int y = 0; y < kCellPixels; ++y)
        for (int x = 0; x < kCellPixels; ++x)
            if (!(image.At(a.x * kCellPixels + x, a.y * kCellPixels + y) ==
                  image.At(b.x * kCellPixels + x, b.y * kCellPixels + y)))
                return false;
    return true;
}

} // namespace

TEST(AtlasLayout, CellUVsCountRowsFromTheTop) {
    struct Case {
        int x, y;
        float u0, v0;
    };
    const float s = 1.0f / 60.0f;
    // Rows count down from the top while v grows upwards, so row y starts at (59 - y) / 60. Cell
    // (2, 5) starts at u = 2/60 and v = 54/60, and the bottom row, 59, at v = 0.
    for (Case c : {Case{0, 0, 0.0f, 59 * s}, Case{2, 5, 2 * s, 54 * s}, Case{59, 59, 59 * s, 0.0f},
                   Case{42, 19, 42 * s, 40 * s}}) {
        CellRect r = CellUV(c.x, c.y);
        EXPECT_NEAR(r.min.x, c.u0, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(r.min.y, c.v0, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(r.max.x - r.min.x, s, 1e-6f);
        EXPECT_NEAR(r.max.y - r.min.y, s, 1e-6f);
        // The centre of the span maps back to the cell.
        EXPECT_EQ(CellAt((r.min + r.max) * 0.5f), glm::ivec2(c.x, c.y));
    }
}

TEST(AtlasLayout, CellUnderACoordinateWrapsLikeARepeatingTexture) {
    CellRect r = CellUV(12, 2);
    glm::vec2 inside = (r.min + r.max) * 0.5f;
    // The centre of cell (12, 2) is about (0.208, 0.958), which moves to (1.208, -1.042). The
    // negative value has to wrap by rounding down; cutting off its whole part would leave -0.042,
    // outside the grid.
    EXPECT_EQ(CellAt(inside + glm::vec2(1.0f, -2.0f)), glm::ivec2(12, 2));
}

TEST(BlockAtlas, HasSixtyCellsOfSixteenPixelsEachWay) {
    EXPECT_EQ(Atlas().width(), 960);
    EXPECT_EQ(Atlas().height(), 960);
}

TEST(BlockAtlas, BlankCellsAreFullyTransparentAndTheirNeighboursAreNot) {
    for (int x = 42; x <= 47; ++x) {
        EXPECT_TRUE(IsBlankCell(x, 19));
        EXPECT_EQ(CellCoverage(Atlas(), x, 19).clear, kCellPixels * kCellPixels) << x;
    }
    // The cells left, right, above and below, so a blank area that spilled over by one cell would
    // be caught.
    for (glm::ivec2 cell :
         {glm::ivec2(41, 19), glm::ivec2(48, 19), glm::ivec2(42, 18), glm::ivec2(42, 20)}) {
        EXPECT_FALSE(IsBlankCell(cell.x, cell.y));
        EXPECT_EQ(CellCoverage(Atlas(), cell.x, cell.y).clear, 0) << cell.x << "," << cell.y;
    }
}

TEST(BlockAtlas, OpaqueCubeCellsHaveNoHoles) {
    // Up cells of cubes drawn in the opaque mesh: grass, leaves, planks, sand, snow, gravel,
    // roof, bark, rocky earth, cobbles, stone brick, crate, metal, brick, base, wool,
    // crosshatch, sparkle, scale, lava, obsidian, multicolour.
    const glm::ivec2 cells[] = {{0, 2},  {0, 3},   {0, 4},  {0, 5},   {0, 6},   {0, 7},
                                {0, 8},  {0, 9},   {0, 12}, {0, 16},  {0, 19},  {6, 0},
                                {6, 1},  {6, 2},   {6, 3},  {12, 14}, {24, 12}, {30, 18},
                                {36, 8}, {42, 12}, {42, 6}, {42, 7},  {12, 15}, {12, 16}};
    // The list names the first face of each block, and the other five follow to its right. One
    // pixel short of 256 opaque would be a hole in the solid mesh.
    for (glm::ivec2 c : cells)
        for (int face = 0; face < 6; ++face)
            EXPECT_EQ(CellCoverage(Atlas(), c.x + face, c.y).opaque, kCellPixels * kCellPixels)
                << c.x + face << "," << c.y;
}

TEST(BlockAtlas, PlantsAndFencePanelAreCutOutsOnAClearBackground) {
    const glm::ivec2 cells[] = {{0, 14}, {1, 14}, {2, 14}, {5, 14},  {6, 19},
                                {7, 19}, {8, 19}, {9, 19}, {10, 19}, {11, 19}};
    for (glm::ivec2 c : cells) {
        Coverage coverage = CellCoverage(Atlas(), c.x, c.y);
        EXPECT_GT(coverage.clear, 40) << c.x << "," << c.y;
        EXPECT_GT(coverage.opaque, 10) << c.x << "," << c.y;
        // The sum reaches 256 only if no pixel is half transparent. An alpha test keeps or drops a
        // pixel whole, so a soft edge could not be drawn as painted.
        EXPECT_EQ(coverage.clear + coverage.opaque, kCellPixels * kCellPixels)
            << "cut-outs are all or nothing: " << c.x << "," << c.y;
    }
}

TEST(BlockAtlas, GlassAndGemsAreSeeThrough) {
    for (glm::ivec2 c : {glm::ivec2(0, 1), glm::ivec2(42, 0), glm::ivec2(42, 5)}) {
        Coverage coverage = CellCoverage(Atlas(), c.x, c.y);
        EXPECT_LT(coverage.opaque, kCellPixels * kCellPixels) << c.x << "," << c.y;
        // With no pixel at alpha 0 and not all at 255, at least one pixel must lie in between,
        // which is what makes the cell see-through.
        EXPECT_EQ(coverage.clear, 0) << "no holes the cut-out test would drop";
    }
}

TEST(BlockAtlas, ColourFamiliesRepeatOnePictureOverTheirSixCells) {
    // BaseBlue's up face is (12, 2) and its north face (14, 2): the same picture.
    for (glm::ivec2 first : {glm::ivec2(12, 2), glm::ivec2(6, 7), glm::ivec2(24, 13),
                             glm::ivec2(30, 9), glm::ivec2(36, 0), glm::ivec2(42, 8)})
        for (int face = 1; face < 6; ++face)
            EXPECT_TRUE(SamePicture(Atlas(), first, first + glm::ivec2(face, 0)))
                << first.x << "," << first.y << " face " << face;
}

TEST(BlockAtlas, ColoursOfAFamilyAreDistinct) {
    // Metal rows of the eleven colours, and the reds vs blues of wool and gems.
    std::vector<glm::ivec2> firsts;
    // Takes (6, 1), (6, 4) and so on to (6, 16); the loop below adds (12, 0) to (12, 12) in the
    // same steps of three, which makes eleven cells.
    for (int i = 0; i < 6; ++i)
        firsts.push_back({6, 1 + i * 3});
    for (int i = 0; i < 5; ++i)
        firsts.push_back({12, i * 3});
    // Starting j after i compares each pair once and no cell with itself, 55 pairs in all. The
    // distance is in 0 to 255 channel units.
    for (std::size_t i = 0; i < firsts.size(); ++i)
        for (std::size_t j = i + 1; j < firsts.size(); ++j)
            EXPECT_GT(glm::length(MeanColour(Atlas(), firsts[i].x, firsts[i].y) -
                                  MeanColour(Atlas(), firsts[j].x, firsts[j].y)),
                      20.0f)
                << i << " vs " << j;
}

TEST(BlockAtlas, IsTheSameOnEveryBuild) {
    Image again = BuildBlockAtlasImage();
    // Must hold before the comparison below, since this form of std::equal reads as many bytes
    // from the second image as the first one has.
    ASSERT_EQ(again.bytes().size(), Atlas().bytes().size());
    EXPECT_TRUE(std::equal(again.bytes().begin(), again.bytes().end(), Atlas().bytes().begin()));
}

TEST(BlockAtlas, MipLevelsHalveEachCellWithoutTouchingItsNeighbours) {
    auto chain = BuildBlockAtlasMipChain();
    ASSERT_EQ(chain.size(), static_cast<std::size_t>(kMipLevels));
    for (int level = 0; level < kMipLevels; ++level) {
        // Halves with each level: 16, 8, 4 and so on, so the sheet is 960 pixels wide at level 0
        // and 480 at level 1.
        int cellPixels = kCellPixels >> level;
        ASSERT_EQ(chain[level].width(), 60 * cellPixels);
        // The blank cells stay blank and the gem beside them keeps its colour down to 1 pixel.
        EXPECT_EQ(CellCoverage(chain[level], 42, 19, cellPixels).clear, cellPixels * cellPixels)
            << "level " << level;
        // Blending across the border with the blank cell at 42 would show on either side: as
        // colour in the blank cell or as clear pixels in this one.
        EXPECT_EQ(CellCoverage(chain[level], 41, 19, cellPixels).clear, 0) << "level " << level;
    }
    // A plant's 1-pixel level keeps the plant's colour rather than black from its clear texels.
    Rgba8 daisy = chain.back().At(8, 19);
    // In the last level a cell is a single pixel, so the cell's coordinates serve as pixel
    // coordinates. The three channels can reach 765 together, and black would give 0.
    EXPECT_GT(int(daisy.r) + daisy.g + daisy.b, 200);
}

TEST(BlockAtlas, TextureIsSharedNearestSampledAndCarriesItsMips) {
    auto a = BlockAtlasTexture();
    auto b = BlockAtlasTexture();
    EXPECT_EQ(a.get(), b.get());
    // Linear filtering would mix in texels of the neighbouring cell along a cell's edges.
    EXPECT_EQ(a->filter, TextureFilter::Nearest);
    // Its size is known before anything is painted.
    EXPECT_EQ(a->width(), kAtlasPixels);
    EXPECT_TRUE(a->hasMipmaps());
    EXPECT_EQ(a->levels().size(), static_cast<std::size_t>(kMipLevels));
    EXPECT_TRUE(
        std::equal(a->image().bytes().begin(), a->image().bytes().end(), Atlas().bytes().begin()));
}

// A backend that holds the picture lets a painted one give its pixels back; a later reader gets
// them painted again, a worker painting ahead does not bring them back, and a picture given as
// pixels (or replaced by SetImage) has nothing to paint them again with and keeps them.
TEST(Texture2D, APaintedPictureGivesItsPixelsBackOnceUploaded) {
    int painted = 0;
    // The painter counts its own calls through a reference, so the counter is declared first and
    // outlives the texture.
    Texture2D texture(2, 2, 1, [&] {
        ++painted;
        return std::vector<Image>{Image(2, 2, Rgba8{7, 7, 7, 255})};
    });
    texture.Prepare();
    texture.PixelsUploaded();
    EXPECT_FALSE(texture.painted());
    // The pixels were painted once and given back, so preparing again must do no work: the count
    // stays at 1.
    texture.Prepare();
    EXPECT_EQ(painted, 1);
    // Reading does need the pixels, so this call runs the painter a second time.
    EXPECT_EQ(texture.image().At(1, 1).r, 7);
    EXPECT_EQ(painted, 2);

    // From here on the painter no longer matches the picture. Giving these pixels back and
    // painting again would turn the 3s into 7s.
    texture.SetImage(Image(2, 2, Rgba8{3, 3, 3, 255}));
    Texture2D given(Image(2, 2, Rgba8{5, 5, 5, 255}));
    for (Texture2D* kept : {&texture, &given}) {
        kept->PixelsUploaded();
        EXPECT_TRUE(kept->painted());
    }
    EXPECT_EQ(texture.image().At(1, 1).r, 3);
    EXPECT_EQ(given.image().At(1, 1).r, 5);
    // Still 2, so neither SetImage nor the reads after it went back to the painter.
    EXPECT_EQ(painted, 2);
}

TEST(Texture2D, APaintedPictureIsPaintedOnceOnFirstReadAndAlwaysHasItsPromisedSize) {
    struct Case {
        int paintedWidth;
        int paintedLevels;
        bool kept;
    };
    // The promise is 8 by 8 with two levels, 8 and 4 wide. The first case keeps it, the second
    // paints levels 4 and 2 wide, and the third leaves out the second level.
    for (const Case& c : {Case{8, 2, true}, Case{4, 2, false}, Case{8, 1, false}}) {
        SCOPED_TRACE(c.paintedWidth);
        int painted = 0;
        Texture2D texture(8, 8, 2, [&] {
            ++painted;
            std::vector<Image> levels;
            for (int i = 0; i < c.paintedLevels; ++i)
                levels.emplace_back(c.paintedWidth >> i, c.paintedWidth >> i, Rgba8{9, 9, 9, 255});
            return levels;
        });
        // Making the texture must not run the painter.
        EXPECT_EQ(painted, 0);
        EXPECT_EQ(texture.width(), 8);
        EXPECT_TRUE(texture.hasMipmaps());
        ASSERT_EQ(texture.levels().size(), 2u);
        // Holds in the two failing cases as well: the levels keep the promised sizes whatever the
        // painter returned.
        EXPECT_EQ(texture.levels()[1].width(), 4);
        EXPECT_EQ(texture.image().At(0, 0).r, c.kept ? 9 : 0) << "a wrong picture is left blank";
        texture.Prepare();
        // A rejected painting counts as done. Trying again on each read would call a painter that
        // keeps failing over and over.
        EXPECT_EQ(painted, 1);
    }
}
