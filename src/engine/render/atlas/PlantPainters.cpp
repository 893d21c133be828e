/*
 * Draws plants as sparse pixels on a cell that each painter first resets with an empty colour. The
 * flowers are assembled from shared pieces, with the stem first, then leaves, then the blossom,
 * because the blossom must cover the top of the stem. Row 15 is the ground, so stems and blades
 * end there.
 */
#include "engine/render/atlas/PlantPainters.h"

namespace engine::atlas {
namespace {

const Rgba8 kStem = Rgb(0x3f9e2a);
const Rgba8 kStemDark = Rgb(0x2d7a1e);

void Stem(CellCanvas& c, int x, int top) {
    for (int y = top; y < c.size(); ++y)
        c.Set(x, y, kStem);
}

// Direction is 1 for a leaf to the right and -1 for the left; the tip sits two pixels out and one
// up.
void Leaf(CellCanvas& c, int x, int y, int direction) {
    c.Set(x + direction, y, kStem);
    c.Set(x + 2 * direction, y - 1, kStem);
    c.Set(x + direction, y + 1, kStemDark);
}

// A round blossom of petals around a centre.
void Blossom(CellCanvas& c, int cx, int cy, Rgba8 petal, Rgba8 centre) {
    // The limit of 5 drops only the four corners of the 5 x 5 square, where the sum is 8, leaving
    // 21 pixels.
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            if (x * x + y * y <= 5)
                c.Set(cx + x, cy + y, Shade(petal, (x + y < 0) ? 1.1f : 0.92f));
    c.Set(cx, cy, centre);
}

} // namespace

void PaintCrabGrass(CellCanvas& c) {
    c.Fill({});
    for (int blade = 0; blade < 7; ++blade) {
        // Roots fall in columns 1 to 14 and the lean is -1, 0 or 1, so a bent tip still stays
        // inside the cell.
        int x = 1 + blade * 2 + static_cast<int>(Hash(blade, 0, c.seed()) % 2u);
        int height = 6 + static_cast<int>(Hash(blade, 1, c.seed()) % 8u);
        int lean = static_cast<int>(Hash(blade, 2, c.seed()) % 3u) - 1;
        for (int i = 0; i < height; ++i) {
            int px = x + (i > height / 2 ? lean : 0);
            c.Set(px, 15 - i, Shade(kStem, 0.85f + static_cast<float>(i) * 0.03f));
        }
    }
}

void PaintFlower(CellCanvas& c) {
    c.Fill({});
    Stem(c, 7, 6);
    Leaf(c, 7, 11, -1);
    Leaf(c, 7, 9, 1);
    Blossom(c, 7, 4, Rgb(0xff5a8a), Rgb(0xffe23a));
}

void PaintSeaweed(CellCanvas& c) {
    c.Fill({});
    for (int strand = 0; strand < 3; ++strand) {
        int base = 3 + strand * 4;
        // The remainder is taken before the multiplication, so the strands are 10, 14 and 10
        // pixels tall.
        int height = 10 + strand % 2 * 4;
        for (int i = 0; i < height; ++i) {
            int sway = ((i / 3) % 2 == 0) ? 0 : 1;
            c.Set(base + sway, 15 - i, Shade(Rgb(0x2fa37a), 0.8f + static_cast<float>(i) * 0.03f));
            c.Set(base + sway + 1, 15 - i, Rgb(0x1f7a5a));
        }
    }
}

void PaintDaffodil(CellCanvas& c) {
    c.Fill({});
    Stem(c, 8, 6);
    Leaf(c, 8, 12, -1);
    Blossom(c, 8, 4, Rgb(0xfff06a), Rgb(0xff9a1a));
    // Lengthens the centre downwards; it has to follow Blossom, which would paint a petal here.
    c.Set(8, 5, Rgb(0xff9a1a));
}

void PaintWheat(CellCanvas& c) {
    c.Fill({});
    for (int stalk : {4, 8, 12}) {
        for (int y = 6; y < 16; ++y)
            c.Set(stalk, y, Rgb(0xc8a838));
        // Ears are three pixels wide on stalks four apart, which leaves one empty column between
        // neighbours.
        for (int y = 1; y < 6; ++y) {
            c.Set(stalk - 1, y, Rgb(0xe8c85a));
            c.Set(stalk, y, Rgb(0xf4dc78));
            c.Set(stalk + 1, y, Rgb(0xd8b448));
        }
    }
}

void PaintDaisy(CellCanvas& c) {
    c.Fill({});
    Stem(c, 7, 6);
    Leaf(c, 7, 12, 1);
    Blossom(c, 7, 4, Rgb(0xffffff), Rgb(0xffd21a));
}

void PaintBluebell(CellCanvas& c) {
    c.Fill({});
    Stem(c, 7, 2);
    c.Set(8, 2, kStem);
    for (int bell = 0; bell < 3; ++bell) {
        int y = 3 + bell * 3;
        // Bells alternate right, left, right of the stem at column 7, three rows apart, so each
        // has room for its darker lip.
        int x = bell % 2 ? 5 : 9;
        c.Rect(x, y, x + 1, y + 1, Rgb(0x5a6cff));
        c.Set(x, y + 2, Rgb(0x3a48d8));
        c.Set(x + 1, y + 2, Rgb(0x3a48d8));
    }
}

void PaintCorn(CellCanvas& c) {
    c.Fill({});
    Stem(c, 7, 1);
    Stem(c, 8, 1);
    Leaf(c, 7, 13, -1);
    Leaf(c, 8, 10, 1);
    c.Rect(9, 4, 10, 9, Rgb(0xffd83a));
    for (int y = 4; y <= 9; y += 2)
        c.Set(10, y, Rgb(0xe8b820));
    c.Set(9, 3, Rgb(0x6ac040));
}

void PaintRose(CellCanvas& c) {
    c.Fill({});
    Stem(c, 7, 6);
    Leaf(c, 7, 10, -1);
    Leaf(c, 7, 12, 1);
    Blossom(c, 7, 4, Rgb(0xe0203a), Rgb(0x9a1024));
    c.Set(6, 3, Rgb(0xff5a6a));
}

} // namespace engine::atlas
