/*
 * Lays out text, draws its glyphs and measures it. Drawing layouts are in pixels with y down from
 * the top-left corner, so results are divided by pixelsPerUnit and flipped into the widget's y-up
 * space. Two caches are kept apart: cache_ holds the layout for drawing and the caret, measured_
 * the last preferred height, so measuring never discards the drawn layout.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

int PixelSizeFor(float fontSize, float pixelsPerUnit) {
    // Tiny text still gets one pixel; size 14 at 1.5 pixels per unit gives 21.
    return std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
}

bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.pixelSize == b.pixelSize && a.box == b.box && a.wrap == b.wrap &&
           a.alignment == b.alignment;
}

} // namespace

// The returned reference is valid only until a later call rebuilds the cache.
const TextLayout& Text::LayoutFor(float pixelsPerUnit) const {
    TextSettings settings;
    settings.pixelSize = PixelSizeFor(fontSize, pixelsPerUnit);
    settings.box = rectTransform().rect().size * pixelsPerUnit;
    settings.wrap = wrap;
    settings.alignment = alignment;
    // Public fields can change without notice, so every input is compared on each call instead of
    // relying on a dirty flag. The font is part of the key: a layout cached as empty for lack of a
    // font is rebuilt once one is active.
    if (!cache_ || cache_->text != text || !SameSettings(cache_->settings, settings) ||
        cache_->pixelsPerUnit != pixelsPerUnit || cache_->font != ActiveFont()) {
        Font* active = ActiveFont();
        TextLayout layout = active ? TextLayout::Build(text, *active, settings) : TextLayout{};
        cache_ = Cache{text, settings, pixelsPerUnit, active, std::move(layout)};
    }
    return cache_->layout;
}

void Text::Populate(UiDrawContext& context) const {
    if (text.empty() || !ActiveFont())
        return;
    float ppu = context.pixelsPerUnit;
    const TextLayout& layout = LayoutFor(ppu);
    const UiRect& rect = rectTransform().rect();
    glm::vec2 topLeft(rect.min.x, rect.max().y);
    glm::vec4 tinted = drawColor();
    for (const TextLayout::PlacedGlyph& placed : layout.glyphs) {
        const GlyphInfo& glyph = placed.glyph;
        // Snapping to whole pixels keeps the bitmap's texels on screen pixels: no blur.
        glm::vec2 pixelTopLeft =
            glm::round(placed.pen + glm::vec2(glyph.bearing.x, -glyph.bearing.y));
        // The y values are subtracted because pixels count downwards: at 2 pixels per unit, a
        // glyph 10 pixels high starting at pixel 4 spans from 7 to 2 units below the top.
        glm::vec2 low = topLeft + glm::vec2(pixelTopLeft.x, -(pixelTopLeft.y + glyph.size.y)) / ppu;
        glm::vec2 high = topLeft + glm::vec2(pixelTopLeft.x + glyph.size.x, -pixelTopLeft.y) / ppu;
        context.mesh.AddQuad(MapRect(context.toCanvas, low, high), glyph.uvMin, glyph.uvMax, tinted,
                             {UiTextureRef::Kind::Glyphs, nullptr, glyph.page});
    }
}

float Text::PreferredHeight(float width) const {
    Font* active = ActiveFont();
    if (!active)
        return 0.0f;
    // Only the latest measurement is remembered, so alternating between two widths builds a layout
    // each time. Alignment is left out of the key because measuring always uses UpperLeft.
    if (measured_ && measured_->text == text && measured_->width == width &&
        measured_->fontSize == fontSize && measured_->wrap == wrap && measured_->font == active)
        return measured_->height;
    // At one pixel per unit the extent is already in canvas units and does not depend on the
    // canvas's scale.
    TextSettings settings{PixelSizeFor(fontSize, 1.0f), {width, 0.0f}, wrap, TextAnchor::UpperLeft};
    float height = TextLayout::Build(text, *active, settings).extent.y;
    measured_ = Measured{text, width, fontSize, wrap, active, height};
    return height;
}

float Text::PreferredWidth() const {
    Font* active = ActiveFont();
    if (!active)
        return 0.0f;
    // Wrapping is off whatever the widget's setting, so this is the unwrapped width. The result is
    // not cached; each call with a font builds a layout.
    TextSettings settings{PixelSizeFor(fontSize, 1.0f), {0.0f, 0.0f}, false, TextAnchor::UpperLeft};
    return TextLayout::Build(text, *active, settings).extent.x;
}

glm::vec2 Text::CaretLocalPosition(std::size_t index) const {
    // Uses the scale of the cached layout so that the caret lines up with the drawn glyphs and the
    // cache is not rebuilt for another scale. Before any layout exists, the scale is 1.
    float ppu = cache_ ? cache_->pixelsPerUnit : 1.0f;
    const TextLayout& layout = LayoutFor(ppu);
    const UiRect& rect = rectTransform().rect();
    glm::vec2 caret = layout.CaretPosition(index) / ppu;
    return {rect.min.x + caret.x, rect.max().y - caret.y};
}

} // namespace engine::ui
