/*
 * Paints boards, tiles, bricks, metal and coloured patterns pixel by pixel into one atlas cell
 * through the CellCanvas it is handed. A painter usually turns x and y into a repeating pattern by
 * division and remainder, picks a flat colour from that, then scales it with hashed noise or
 * Bevel. The periods are chosen for a 16-pixel cell, even where the loops ask c.size(). Later
 * writes win, so base layers come before details.
 */
#include "engine/render/atlas/BuildPainters.h"

#include <cmath>
#include <cstdlib>

namespace engine::atlas {
namespace {

// PaintRainbowStripes wraps its index at 8, the length of this table, so adding or removing a
// colour needs the same change there.
const Rgba8 kRainbow[] = {Rgb(0xff4040), Rgb(0xff9a2e), Rgb(0xffe23a), Rgb(0x5ad64a),
                          Rgb(0x3aa0ff), Rgb(0x7a5cff), Rgb(0xd060ff), Rgb(0xff7ac0)};

// Brightness falls off towards the bottom-right so flat colours read as a lit surface.
float Bevel(int x, int y, int size) {
    // The light edges are tested first, so the corners they share with a dark edge, (size - 1, 0)
    // and (0, size - 1), come out light.
    if (x == 0 || y == 0)
        return 1.18f;
    if (x == size - 1 || y == size - 1)
        return 0.78f;
    return 1.0f;
}

} // namespace

void PaintPlanks(CellCanvas& c) {
    const Rgba8 wood = Rgb(0xc8964f);
    for (int y = 0; y < c.size(); ++y) {
        int board = y / 4;
        for (int x = 0; x < c.size(); ++x) {
            // Dividing x by 3 holds one noise value over three pixels, which draws the grain as
            // streaks along the board.
            float grain = 0.92f + c.Noise(x / 3, y, 41) * 0.16f;
            Rgba8 colour = Shade(wood, grain * (board % 2 ? 0.94f : 1.04f));
            if (y % 4 == 3)
                colour = Rgb(0x7d5529);
            // Moves the end joint from board to board so that none line up: boards 0 to 3 get
            // columns 3, 10, 1 and 8.
            int seam = (board * 7 + 3) % 16;
            if (x == seam && y % 4 != 3)
                colour = Rgb(0x8f6232);
            c.Set(x, y, colour);
        }
    }
}

void PaintRoof(CellCanvas& c) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            int row = y / 4;
            // Odd rows slide by half a tile: the upright joints are at x = 0, 4, 8, 12 in row 0
            // and 2, 6, 10, 14 in row 1.
            int shifted = x + (row % 2) * 2;
            Rgba8 colour = Rgb(0xd0503a);
            if (y % 4 == 3 || shifted % 4 == 0)
                colour = Rgb(0x8e2e22);
            else if (y % 4 == 0)
                colour = Rgb(0xe87a5a);
            c.Set(x, y, Shade(colour, 0.94f + c.Noise(x, y, 43) * 0.12f));
        }
}

void PaintBricks(CellCanvas& c, Rgba8 brick, Rgba8 mortar) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            int row = y / 4;
            // A brick is 8 x 4 pixels including its mortar. Row 0 has upright joints at x = 7 and
            // 15; the shift moves them to 3 and 11 in row 1.
            int shifted = x + (row % 2) * 4;
            bool gap = (y % 4 == 3) || (shifted % 8 == 7);
            Rgba8 colour = gap ? mortar : brick;
            if (!gap && (y % 4 == 0))
                colour = Shade(colour, 1.15f);
            c.Set(x, y, gap ? colour : Shade(colour, 0.92f + c.Noise(x, y, 45) * 0.14f));
        }
}

void PaintCobbles(CellCanvas& c, Rgba8 stone, Rgba8 gap) {
    c.Fill(gap);
    // Rounded stones on a jittered 3 x 3 grid.
    for (int gy = 0; gy < 3; ++gy)
        for (int gx = 0; gx < 3; ++gx) {
            // Separate salts keep centre, radius and brightness unrelated. Centres can come as
            // close as 4.2 pixels while radii reach 2.9, so stones may overlap and the one drawn
            // later wins.
            float cx = static_cast<float>(gx) * 5.4f + 2.6f + c.Noise(gx, gy, 47) * 1.2f;
            float cy = static_cast<float>(gy) * 5.4f + 2.6f + c.Noise(gx, gy, 48) * 1.2f;
            float r = 2.3f + c.Noise(gx, gy, 49) * 0.6f;
            float tone = 0.85f + c.Noise(gx, gy, 50) * 0.3f;
            for (int y = 0; y < c.size(); ++y)
                for (int x = 0; x < c.size(); ++x) {
                    float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
                    if (dx * dx + dy * dy > r * r)
                        continue;
                    float light = (dx + dy < -1.5f) ? 1.15f : (dx + dy > 1.5f ? 0.85f : 1.0f);
                    c.Set(x, y, Shade(stone, tone * light));
                }
        }
}

void PaintStoneBrick(CellCanvas& c) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            int row = y / 8;
            // A brick spans the whole cell, so each row has one upright joint: x = 15 in the upper
            // row and x = 7 in the lower.
            int shifted = x + (row % 2) * 8;
            bool gap = (y % 8 == 7) || (shifted % 16 == 15);
            Rgba8 colour = gap ? Rgb(0x5e5e64) : Rgb(0x9fa0a8);
            if (!gap && (y % 8 == 0 || shifted % 16 == 0))
                colour = Rgb(0xbdbec6);
            c.Set(x, y, gap ? colour : Shade(colour, 0.93f + c.Noise(x, y, 51) * 0.12f));
        }
}

void PaintCrate(CellCanvas& c) {
    PaintPlanks(c);
    const Rgba8 frame = Rgb(0x6e4520);
    c.Rect(0, 0, 15, 1, frame);
    c.Rect(0, 14, 15, 15, frame);
    c.Rect(0, 0, 1, 15, frame);
    c.Rect(14, 0, 15, 15, frame);
    // The brace is two pixels wide; its last pixel, (14, 13), lands on the frame in the same
    // colour.
    for (int i = 2; i < 14; ++i) {
        c.Set(i, i, frame);
        c.Set(i + 1, i, frame);
    }
}

void PaintGlass(CellCanvas& c) {
    c.Fill(Rgb(0xd8f0ff, 40));
    c.Border(Rgb(0xffffff, 230));
    for (int i = 0; i < 5; ++i) {
        c.Set(3 + i, 8 - i, Rgb(0xffffff, 170));
        c.Set(4 + i, 8 - i, Rgb(0xffffff, 120));
    }
    c.Set(10, 11, Rgb(0xffffff, 150));
    c.Set(11, 10, Rgb(0xffffff, 150));
}

void PaintFencePost(CellCanvas& c) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            Rgba8 colour = (x % 5 == 0) ? Rgb(0x8a5e30) : Rgb(0xb98448);
            c.Set(x, y, Shade(colour, 0.92f + c.Noise(x, y / 3, 53) * 0.16f));
        }
}

void PaintFencePanel(CellCanvas& c) {
    // Resets the cell first, since the rails write only rows 3 to 5 and 10 to 12 and the rest
    // keeps this default colour.
    c.Fill({});
    // Two rails across the panel quad, which spans most of the cell height.
    for (int rail : {3, 10}) {
        for (int y = rail; y < rail + 3; ++y)
            for (int x = 0; x < c.size(); ++x) {
                Rgba8 colour = y == rail ? Rgb(0xd29a5a) : Rgb(0xb98448);
                if (y == rail + 2)
                    colour = Rgb(0x8a5e30);
                c.Set(x, y, Shade(colour, 0.94f + c.Noise(x / 2, y, 54) * 0.12f));
            }
    }
}

void PaintMetal(CellCanvas& c, Rgba8 colour) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            // A brushed sheen in a diagonal band, darker rim, rivets in the corners.
            float band = 1.0f + 0.22f * std::cos(static_cast<float>(x + y) * 0.35f);
            c.Set(x, y, Shade(colour, band * Bevel(x, y, c.size())));
        }
    // Each rivet is a bright pixel with a dark one diagonally below it; the last pair, (13, 13)
    // and (14, 14), still clears the rim.
    for (int rx : {2, 13})
        for (int ry : {2, 13}) {
            c.Set(rx, ry, Shade(colour, 1.45f));
            c.Set(rx + 1, ry + 1, Shade(colour, 0.6f));
        }
}

void PaintBase(CellCanvas& c, Rgba8 colour) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x)
            c.Set(x, y, Shade(colour, Bevel(x, y, c.size()) * (0.97f + c.Noise(x, y) * 0.06f)));
}

void PaintWool(CellCanvas& c, Rgba8 colour) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            // Knitted stitches: little V shapes in columns of four.
            int col = x % 4;
            // The outer columns of each group go dark two pixels above the inner ones, which forms
            // the V.
            bool stitch = (col == 0 || col == 3) ? (y % 4 == 0) : (y % 4 == 2);
            float tone = stitch ? 0.78f : 1.0f + (c.Noise(x, y, 55) - 0.5f) * 0.12f;
            c.Set(x, y, Shade(colour, tone));
        }
}

void PaintCrosshatch(CellCanvas& c, Rgba8 colour) {
    // Two sets of diagonal lines five pixels apart, crossing into diamonds.
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            // x - y goes down to -15; adding 20 keeps it positive and, as a multiple of five, does
            // not move the lines.
            bool line = ((x + y) % 5 == 0) || ((x - y + 20) % 5 == 0);
            c.Set(x, y, Shade(colour, line ? 0.68f : Bevel(x, y, c.size()) * 1.04f));
        }
}

void PaintSparkle(CellCanvas& c, Rgba8 colour) {
    PaintBase(c, colour);
    const Rgba8 shine = Mix(colour, Rgb(0xffffff), 0.75f);
    // One four-pointed star in each quarter, jittered so the quarters do not look tiled.
    for (int i = 0; i < 4; ++i) {
        // Centres fall in 2 to 5 or 10 to 13, so the one-pixel arms stay within their quarter and
        // off the bevelled rim.
        int sx = (i % 2) * 8 + 2 + static_cast<int>(Hash(i, 5, c.seed()) % 4u);
        int sy = (i / 2) * 8 + 2 + static_cast<int>(Hash(i, 6, c.seed()) % 4u);
        c.Set(sx, sy, Rgb(0xffffff));
        c.Set(sx - 1, sy, shine);
        c.Set(sx + 1, sy, shine);
        c.Set(sx, sy - 1, shine);
        c.Set(sx, sy + 1, shine);
    }
}

void PaintScale(CellCanvas& c, Rgba8 colour) {
    // Rows of round scales, each row shifted half a scale and overlapping the one above.
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            int row = y / 4;
            // Centre of the scale covering x. Even rows give 4 for x = 0 to 7 and 12 for the rest;
            // odd rows give 8 for x = 4 to 11, with half scales at both cell edges.
            float cx = static_cast<float>(((x + (row % 2) * 4) / 8) * 8 - (row % 2) * 4) + 4.0f;
            float dx = static_cast<float>(x) - cx + 0.5f;
            float dy = static_cast<float>(y % 4) + 0.5f;
            float d = std::sqrt(dx * dx + dy * dy * 2.0f);
            // Distance is taken from the top of the row, so a scale is brightest there; the row's
            // last pixel line, dy = 3.5, is dark throughout.
            float tone = d > 3.6f ? 0.62f : 1.3f - d * 0.12f;
            c.Set(x, y, Shade(colour, tone));
        }
}

void PaintGem(CellCanvas& c, Rgba8 colour) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            // Facets: four triangles around the centre, each lit differently.
            int dx = x - 8, dy = y - 8;
            // On the diagonals both distances are equal, and the pixel goes to the top or bottom
            // facet.
            float tone =
                std::abs(dx) > std::abs(dy) ? (dx < 0 ? 1.2f : 0.8f) : (dy < 0 ? 1.35f : 0.7f);
            Rgba8 px = Shade(colour, tone);
            px.a = 200;
            c.Set(x, y, px);
        }
    c.Border(Mix(colour, Rgb(0xffffff, 255), 0.6f));
    c.Set(4, 3, Rgb(0xffffff));
    c.Set(5, 4, Rgb(0xffffff));
}

void PaintRainbowStripes(CellCanvas& c, bool horizontal) {
    for (int y = 0; y < c.size(); ++y)
        for (int x = 0; x < c.size(); ++x) {
            // Two-pixel bands across 16 pixels give indices 0 to 7, so each colour appears once.
            int band = (horizontal ? y : x) / 2;
            c.Set(x, y, Shade(kRainbow[band % 8], Bevel(x, y, c.size())));
        }
}

} // namespace engine::atlas
