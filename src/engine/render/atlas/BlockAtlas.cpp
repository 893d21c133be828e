/*
 * Paints the block atlas in code, along with a separate water tile. AtlasBuilder owns one image
 * and hands each painter a canvas over one cell; the functions below place pictures at fixed
 * cells, and a later picture replaces an earlier one. BuildBlockAtlasImage therefore fills
 * everything with stone first and clears the blank cells last. The mip chain is halved from that
 * image, and BlockAtlasTexture hands the chain builder to Texture2D to run when pixels are first
 * needed.
 */
#include "engine/render/atlas/BlockAtlas.h"

#include "engine/render/atlas/AtlasLayout.h"
#include "engine/render/atlas/BuildPainters.h"
#include "engine/render/atlas/NaturePainters.h"
#include "engine/render/atlas/PlantPainters.h"

#include <functional>
#include <glm/glm.hpp>

namespace engine::atlas {
namespace {

using Painter = std::function<void(CellCanvas&)>;

class AtlasBuilder {
public:
    AtlasBuilder() : image_(kAtlasPixels, kAtlasPixels) {}

    void Cell(int x, int y, const Painter& paint) {
        // The last argument differs for each cell, from 1 at (0, 0) to 3600 at (59, 59), so one
        // painter used in two cells gets two numbers.
        CellCanvas canvas(image_, x, y, static_cast<std::uint32_t>(y * kCellsPerSide + x + 1));
        paint(canvas);
    }
    // A cube row: up, down, then the four sides, which show one picture so a block looks the
    // same from every side.
    void Cube(int x, int y, const Painter& up, const Painter& down, const Painter& side) {
        // Takes six cells in a row, x to x + 5. The side is painted once and copied, since
        // painting it again would give the canvas another number and the sides could differ.
        Cell(x, y, up);
        Cell(x + 1, y, down);
        Cell(x + 2, y, side);
        for (int i = 3; i < 6; ++i)
            Copy({x + 2, y}, {x + i, y});
    }
    // All six faces alike.
    void Cube(int x, int y, const Painter& all) {
        Cell(x, y, all);
        for (int i = 1; i < 6; ++i)
            Copy({x, y}, {x + i, y});
    }
    // Copies the pixels as they are now, so the source cell must be painted first.
    void Copy(glm::ivec2 from, glm::ivec2 to) {
        CellCanvas source(image_, from.x, from.y, 0), target(image_, to.x, to.y, 0);
        source.CopyTo(target);
    }
    // Moves the image out, so nothing may be painted through this builder afterwards.
    Image Take() { return std::move(image_); }

private:
    Image image_;
};

// Metal, brick and base rows of one colour, stacked from the colour's first row.
void ColourFamily(AtlasBuilder& b, int column, int firstRow, Rgba8 colour) {
    b.Cube(column, firstRow, [colour](CellCanvas& c) { PaintMetal(c, colour); });
    b.Cube(column, firstRow + 1,
           [colour](CellCanvas& c) { PaintBricks(c, colour, Shade(colour, 0.55f)); });
    b.Cube(column, firstRow + 2, [colour](CellCanvas& c) { PaintBase(c, colour); });
}

// Fills columns 0 to 5 from row 1 down, leaving row 14 for PaintPlants, then adds the few cubes
// that sit in other columns.
void PaintTerrain(AtlasBuilder& b) {
    b.Cube(0, 1, PaintGlass);
    b.Cube(0, 2, PaintGrassTop, PaintDirt, PaintGrassSide);
    b.Cube(0, 3, [](CellCanvas& c) { PaintLeaves(c, Rgb(0x3fae3a)); });
    b.Cube(0, 4, PaintPlanks);
    b.Cube(0, 5, PaintSand);
    b.Cube(0, 6, PaintSnowTop, PaintStone, PaintSnowSide);
    b.Cube(0, 7, PaintGravel);
    b.Cube(0, 8, PaintRoof);
    b.Cube(0, 9, PaintTreeRings, PaintTreeRings, PaintBarkSide);
    b.Cube(0, 10, [](CellCanvas& c) { PaintBricks(c, Rgb(0xe8cf8a), Rgb(0xb89a5a)); });
    b.Cube(0, 11, [](CellCanvas& c) { PaintCobbles(c, Rgb(0xe6cf8e), Rgb(0xb0955a)); });
    b.Cube(0, 12, PaintRockyEarth);
    b.Cube(0, 13, PaintGravelGrassTop, PaintGravel, PaintGravelGrassSide);
    b.Cube(0, 15, [](CellCanvas& c) { PaintLeaves(c, Rgb(0xe8802a)); });
    b.Cube(0, 16, [](CellCanvas& c) { PaintCobbles(c, Rgb(0xa4a4aa), Rgb(0x5e5e64)); });
    b.Cube(0, 17, PaintStone);
    b.Cube(0, 18, PaintDirt);
    b.Cube(0, 19, PaintStoneBrick);
    b.Cube(6, 0, PaintCrate);
    b.Cube(42, 6, PaintLava);
    b.Cube(42, 7, PaintObsidian);
}

void PaintPlants(AtlasBuilder& b) {
    b.Cell(0, 14, PaintCrabGrass);
    b.Cell(1, 14, PaintFlower);
    b.Cell(2, 14, PaintFencePanel);
    b.Cell(3, 14, PaintFencePost);
    b.Cell(4, 14, PaintFencePost);
    b.Cell(5, 14, PaintSeaweed);
    // The order fixes the cells: entry i goes to column 6 + i, so PaintCorn lands in column 10.
    // Row 19 is free there because the colour families in these columns end at row 18.
    const Painter rowPlants[] = {PaintDaffodil, PaintWheat, PaintDaisy,
                                 PaintBluebell, PaintCorn,  PaintRose};
    for (int i = 0; i < 6; ++i) {
        b.Cell(6 + i, 19, rowPlants[i]);
        // The plants' unseen up and down cells: the same picture keeps mip levels sensible.
        b.Cell(6 + i, 30, rowPlants[i]);
    }
}

void PaintColourFamilies(AtlasBuilder& b) {
    // Each colour takes three rows, hence the step of 3: the third entry starts at row 7 and fills
    // rows 7 to 9.
    const Rgba8 first[] = {Rgb(0xc4ccd6), Rgb(0xff8fc0), Rgb(0xe83a3a),
                           Rgb(0xff8a24), Rgb(0xffd83a), Rgb(0x4ccc4c)};
    for (int i = 0; i < 6; ++i)
        ColourFamily(b, 6, 1 + i * 3, first[i]);
    // Five families from row 0 fill rows 0 to 14, which puts the two rainbow cubes at rows 15 and
    // 16.
    const Rgba8 second[] = {Rgb(0x3a8cff), Rgb(0x5a4ad8), Rgb(0xa050e0), Rgb(0xffc09a),
                            Rgb(0x9a6438)};
    for (int i = 0; i < 5; ++i)
        ColourFamily(b, 12, i * 3, second[i]);
    b.Cube(12, 15, [](CellCanvas& c) { PaintRainbowStripes(c, true); });
    b.Cube(12, 16, [](CellCanvas& c) { PaintRainbowStripes(c, false); });
}

// Each array index is a row offset, so inserting a colour in the middle shifts the later cubes.
// Gems fill rows 0 to 5 of column 42 and scales rows 8 to 12, around the lava and obsidian that
// PaintTerrain puts in rows 6 and 7.
void PaintPatterns(AtlasBuilder& b) {
    const Rgba8 wool[] = {Rgb(0x2c2c34), Rgb(0xe03a3a), Rgb(0xff8a2a), Rgb(0xffe040),
                          Rgb(0x3a7ae8)};
    for (int i = 0; i < 5; ++i)
        b.Cube(24, 12 + i, [c0 = wool[i]](CellCanvas& c) { PaintWool(c, c0); });
    const Rgba8 hatch[] = {Rgb(0xf2f2f2), Rgb(0x4cc44c), Rgb(0x3a8cff), Rgb(0xff9030),
                           Rgb(0x9a6438), Rgb(0xa050e0), Rgb(0xff8fc0), Rgb(0x3ac0a0),
                           Rgb(0xe03a3a), Rgb(0x8a1e3a)};
    for (int i = 0; i < 10; ++i)
        b.Cube(30, 9 + i, [c0 = hatch[i]](CellCanvas& c) { PaintCrosshatch(c, c0); });
    const Rgba8 sparkle[] = {Rgb(0xe83a3a), Rgb(0xff8a24), Rgb(0xffd83a),
                             Rgb(0x4ccc4c), Rgb(0x3a8cff), Rgb(0x5a4ad8),
                             Rgb(0xa050e0), Rgb(0xff8fc0), Rgb(0x26262e)};
    for (int i = 0; i < 9; ++i)
        b.Cube(36, i, [c0 = sparkle[i]](CellCanvas& c) { PaintSparkle(c, c0); });
    const Rgba8 gem[] = {Rgb(0x3ae07a), Rgb(0xb05aff), Rgb(0xeef6ff),
                         Rgb(0xff3a5a), Rgb(0x3a9aff), Rgb(0xff9a3a)};
    for (int i = 0; i < 6; ++i)
        b.Cube(42, i, [c0 = gem[i]](CellCanvas& c) { PaintGem(c, c0); });
    const Rgba8 scale[] = {Rgb(0x34343e), Rgb(0xd83a3a), Rgb(0x3a7ae8), Rgb(0xff8a2a),
                           Rgb(0x3ab04a)};
    for (int i = 0; i < 5; ++i)
        b.Cube(42, 8 + i, [c0 = scale[i]](CellCanvas& c) { PaintScale(c, c0); });
}

// Overwrites the whole atlas, so it must run before the other painters; cells that none of them
// claims stay stone.
void FillUnused(AtlasBuilder& b) {
    for (int y = 0; y < kCellsPerSide; ++y)
        for (int x = 0; x < kCellsPerSide; ++x)
            b.Cell(x, y, PaintStone);
}

} // namespace

Image BuildBlockAtlasImage() {
    AtlasBuilder builder;
    FillUnused(builder);
    PaintTerrain(builder);
    PaintPlants(builder);
    PaintColourFamilies(builder);
    PaintPatterns(builder);
    // These are the cells IsBlankCell reports, so the two must be changed together.
    for (int x = 42; x <= 47; ++x)
        builder.Cell(x, 19, [](CellCanvas& c) { c.Fill({}); });
    return builder.Take();
}

// Sides run 960, 480, 240, 120 and 60 pixels. The number of levels must equal the count
// BlockAtlasTexture declares, or Texture2D swaps in blank images.
std::vector<Image> BuildBlockAtlasMipChain() {
    std::vector<Image> chain;
    chain.push_back(BuildBlockAtlasImage());
    // Cells are a power of two wide, so every 2 x 2 block halved lies inside one cell.
    for (int level = 1; level < kMipLevels; ++level)
        chain.push_back(chain.back().Halved());
    return chain;
}

// Created on the first call and shared by later callers, so a change to its filter or wrap shows
// everywhere.
std::shared_ptr<Texture2D> BlockAtlasTexture() {
    static const std::shared_ptr<Texture2D> atlas = [] {
        // Painted when first uploaded: a run that draws nothing never paints it.
        auto texture = std::make_shared<Texture2D>(kAtlasPixels, kAtlasPixels, kMipLevels,
                                                   BuildBlockAtlasMipChain);
        texture->filter = TextureFilter::Nearest;
        texture->wrap = TextureWrap::Repeat;
        return texture;
    }();
    return atlas;
}

std::shared_ptr<Texture2D> WaterTexture() {
    static const std::shared_ptr<Texture2D> water = [] {
        // Unlike the atlas, the tile is painted at once, on the first call.
        Image tile(kCellPixels, kCellPixels);
        CellCanvas canvas(tile, 0, 0, 77);
        PaintWater(canvas);
        // Filtered and mipmapped: far off the ripples blend into a calm surface, never a
        // shimmering speckle.
        auto texture = std::make_shared<Texture2D>(std::move(tile), true);
        texture->filter = TextureFilter::Linear;
        texture->wrap = TextureWrap::Repeat;
        return texture;
    }();
    return water;
}

} // namespace engine::atlas
