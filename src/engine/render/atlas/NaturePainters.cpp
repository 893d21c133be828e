/*
 * Paints ground, rock, foliage, wood, lava and water into a single cell. Most pictures start with
 * a noisy base colour and then lay specks, pebbles or an uneven top layer over it, so the base
 * must be painted first. Each use of noise passes a salt, which lets one cell seed drive several
 * patterns. PaintWater differs: it uses no noise, because its left and right, top and bottom edges
 * have to meet when the tile repeats.
 */
#include "engine/render/atlas/NaturePainters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::atlas {
namespace {

// Scatter small blobs of a colour over the cell, density in [0, 1].
void Speckle(CellCanvas& c, Rgba8 colour, float density, std::uint32_t salt) {
    // Density is the average share of pixels hit: 0.14 marks about 36 of 256. Brightness reads
    // salt + 1, because the value that passed the test is always below density and would give only
    // the darkest shades.
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x)
            if (c.Noise(x, y, salt) < density)
                c.Set(x, y, Shade(colour, 0.9f + c.Noise(x, y, salt + 1) * 0.2f));
}

// Pebbles: rounded blobs of the given colours over what is painted.
void Pebbles(CellCanvas& c, const Rgba8* colours, int colourCount, int count, int radius,
             std::uint32_t salt) {
    // Centres may lie anywhere in the cell, and the parts that overhang are dropped by Set. The
    // palette must not be empty, since colourCount is used as a divisor. With r = 1 reach is 2 and
    // the blob is a full 3 x 3 square; with r = 2 reach is 6 and a 5 x 5 square loses just its
    // corners.
    for (int i = 0; i < count; ++i) {
        int cx = static_cast<int>(Hash(i, 1, c.seed() + salt) % 16u);
        int cy = static_cast<int>(Hash(i, 2, c.seed() + salt) % 16u);
        int r = radius + static_cast<int>(Hash(i, 3, c.seed() + salt) % 2u);
        int reach = r * r + r; // rounder than a plus sign at radius 1
        Rgba8 colour =
            colours[Hash(i, 4, c.seed() + salt) % static_cast<std::uint32_t>(colourCount)];
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= reach) {
                    float light = (x + y < 0) ? 1.12f : (x + y > r ? 0.82f : 1.0f);
                    c.Set(cx + x, cy + y, Shade(colour, light));
                }
    }
}

} // namespace

void PaintDirt(CellCanvas& c) {
    c.FillNoisy(Rgb(0x8b5a2b), 0.12f);
    // Dark specks go down before the light ones, so a light speck wins where both hit.
    Speckle(c, Rgb(0x6b4220), 0.14f, 7);
    Speckle(c, Rgb(0xa8784a), 0.06f, 9);
}

void PaintGrassTop(CellCanvas& c) {
    c.FillNoisy(Rgb(0x5cc23a), 0.10f);
    Speckle(c, Rgb(0x3f9e2a), 0.18f, 3);
    Speckle(c, Rgb(0x86dc55), 0.10f, 5);
}

void PaintGrassSide(CellCanvas& c) {
    PaintDirt(c);
    for (int x = 0; x < c.size(); ++x) {
        // One noise value per column gives the turf a ragged lower edge, 3 to 5 pixels deep; the
        // fraction is cut off, so 6 is not reached.
        int depth = 3 + static_cast<int>(c.Noise(x, 0, 11) * 3.0f);
        for (int y = 0; y < depth; ++y)
            c.Set(x, y, Shade(Rgb(0x5cc23a), 0.9f + c.Noise(x, y, 12) * 0.25f));
    }
}

void PaintSand(CellCanvas& c) {
    c.FillNoisy(Rgb(0xf2dc8c), 0.06f);
    Speckle(c, Rgb(0xd9bf6a), 0.14f, 4);
    Speckle(c, Rgb(0xfff0b8), 0.06f, 6);
}

void PaintSnowTop(CellCanvas& c) {
    c.FillNoisy(Rgb(0xf4f8ff), 0.03f);
    Speckle(c, Rgb(0xd8e6f8), 0.12f, 8);
}

void PaintStone(CellCanvas& c) {
    c.FillNoisy(Rgb(0x9a9a9e), 0.08f);
    Speckle(c, Rgb(0x7c7c82), 0.16f, 13);
    Speckle(c, Rgb(0xb4b4b8), 0.08f, 14);
}

void PaintSnowSide(CellCanvas& c) {
    PaintStone(c);
    for (int x = 0; x < c.size(); ++x) {
        // The snow hangs 4 to 7 pixels down, over stone that is already painted.
        int depth = 4 + static_cast<int>(c.Noise(x, 0, 15) * 4.0f);
        for (int y = 0; y < depth; ++y)
            c.Set(x, y, Shade(Rgb(0xf4f8ff), 0.95f + c.Noise(x, y, 16) * 0.05f));
    }
}

void PaintGravel(CellCanvas& c) {
    c.FillNoisy(Rgb(0x8f8a84), 0.08f);
    const Rgba8 stones[] = {Rgb(0xa9a39b), Rgb(0x77726d), Rgb(0xb9b2a6), Rgb(0x8a7f74)};
    // The 4 must match the number of entries in stones; the 16 is how many pebbles are scattered.
    Pebbles(c, stones, 4, 16, 1, 17);
}

void PaintLeaves(CellCanvas& c, Rgba8 base) {
    c.FillNoisy(base, 0.12f);
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            // One noise value decides both cases, so a leaf pixel is a dark gap (about 12%), a
            // highlight (about 14%) or left as it was.
            float n = c.Noise(x, y, 21);
            if (n < 0.12f)
                c.Set(x, y, Shade(base, 0.55f));
            else if (n > 0.86f)
                c.Set(x, y, Shade(base, 1.3f));
        }
}

void PaintBarkSide(CellCanvas& c) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            // Vertical furrows that wander a little along y.
            int wobble = static_cast<int>(c.Noise(x / 4, y / 3, 23) * 2.0f);
            // The wobble is 0 or 1 and is held over blocks of 4 x 3 pixels, so a furrow steps
            // sideways by one pixel at most.
            bool furrow = ((x + wobble) % 4) == 0;
            Rgba8 colour = furrow ? Rgb(0x4e3218) : Rgb(0x7a5230);
            c.Set(x, y, Shade(colour, 0.9f + c.Noise(x, y, 24) * 0.2f));
        }
}

void PaintTreeRings(CellCanvas& c) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            // The middle of a 16-pixel cell lies between pixels 7 and 8, hence 7.5; using 8 would
            // push the rings off centre.
            float dx = static_cast<float>(x) - 7.5f;
            float dy = static_cast<float>(y) - 7.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            Rgba8 colour = Rgb(0xd9b27a);
            // Bark is tested first. Inside it, distances 0 to 1, 3 to 4 and 6 to 6.6 give the dark
            // heart and rings.
            if (d > 6.6f)
                colour = Rgb(0x6a4526);
            else if (static_cast<int>(d) % 3 == 0)
                colour = Rgb(0xb08850);
            c.Set(x, y, Shade(colour, 0.95f + c.Noise(x, y, 25) * 0.1f));
        }
}

void PaintRockyEarth(CellCanvas& c) {
    PaintDirt(c);
    const Rgba8 stones[] = {Rgb(0x9a9a9e), Rgb(0x85817c), Rgb(0xaba59a)};
    Pebbles(c, stones, 3, 6, 1, 27);
}

void PaintGravelGrassTop(CellCanvas& c) {
    PaintGravel(c);
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x)
            if (c.Noise(x, y, 29) < 0.6f)
                c.Set(x, y, Shade(Rgb(0x66b83e), 0.85f + c.Noise(x, y, 30) * 0.3f));
}

void PaintGravelGrassSide(CellCanvas& c) {
    PaintGravel(c);
    for (int x = 0; x < c.size(); ++x) {
        // Depth runs from 2 to 5 pixels, so gravel stays visible below the grass in each column.
        int depth = 2 + static_cast<int>(c.Noise(x, 0, 31) * 4.0f);
        for (int y = 0; y < depth; ++y)
            c.Set(x, y, Shade(Rgb(0x66b83e), 0.9f + c.Noise(x, y, 32) * 0.2f));
    }
}

void PaintLava(CellCanvas& c) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            float wave =
                std::sin(fx * 0.8f + std::sin(fy * 0.6f) * 2.0f) + std::sin(fy * 0.9f + fx * 0.3f);
            // The two sines add up to between -2 and 2; the thresholds cut that range into bright
            // crests, a middle tone and dark hollows.
            Rgba8 colour = wave > 0.9f    ? Rgb(0xffe14a)
                           : wave > -0.2f ? Rgb(0xff8a1a)
                                          : Rgb(0xd8400e);
            c.Set(x, y, Shade(colour, 0.95f + c.Noise(x, y, 33) * 0.1f));
        }
}

void PaintObsidian(CellCanvas& c) {
    c.FillNoisy(Rgb(0x1e1430), 0.15f);
    Speckle(c, Rgb(0x3a2760), 0.12f, 35);
    Speckle(c, Rgb(0x7a5ab8), 0.03f, 36);
}

void PaintWater(CellCanvas& c) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            // Tiles seamlessly: the ripple pattern repeats every 16 pixels. Nearly white, so the
            // surface's depth tint gives the colour; the crests are brighter and more opaque.
            float fx = static_cast<float>(x) * 6.2831853f / 16.0f;
            // One cell is one full turn on each axis. The sine and cosine below use only whole
            // multiples of these angles, and a fractional multiple would leave a seam.
            float fy = static_cast<float>(y) * 6.2831853f / 16.0f;
            float ripple = std::sin(fx + std::sin(fy) * 1.5f) * std::cos(fy * 2.0f - fx);
            // Crests begin at a ripple of 0.35 and reach full strength at 0.75. The clamp also
            // keeps level and alpha at or below 255 for the casts that follow.
            float crest = std::clamp((ripple - 0.35f) * 2.5f, 0.0f, 1.0f);
            auto level = static_cast<std::uint8_t>(196.0f + 59.0f * crest);
            auto alpha = static_cast<std::uint8_t>(200.0f + 55.0f * crest);
            c.Set(x, y, {level, level, 255, alpha});
        }
}

} // namespace engine::atlas
