#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <optional>
#include <string>

namespace engine::ui {

// A block of UTF-8 text (Chinese and English alike) laid out in the widget's rectangle.
// fontSize is the height of a line's letters in canvas units; the glyphs are rasterised at the
// size they cover on screen, so text is crisp on small phones and big tablets alike.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 28.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    // Null: the default font.
    Font* font = nullptr;

    void Populate(UiDrawContext& context) const override;
    // Height the text needs at the given width in canvas units (0 without a font).
    float PreferredHeight(float width) const;
    float PreferredWidth() const;
    // The caret before code point index in the widget's own space (top of the caret) and the
    // caret's height; as of the last draw, or of a layout at one pixel per unit.
    glm::vec2 CaretLocalPosition(std::size_t index) const;
    float CaretHeight() const { return fontSize * 1.2f; }

private:
    Font* ActiveFont() const { return font ? font : Font::Default(); }
    const TextLayout& LayoutFor(float pixelsPerUnit) const;

    struct Cache {
        std::string text;
        TextSettings settings;
        float pixelsPerUnit = 0.0f;
        Font* font = nullptr;
        TextLayout layout;
    };
    mutable std::optional<Cache> cache_;
    // Layout groups ask every frame; the answer changes only with the text or the width.
    struct Measured {
        std::string text;
        float width = 0.0f, fontSize = 0.0f;
        bool wrap = true;
        Font* font = nullptr;
        float height = 0.0f;
    };
    mutable std::optional<Measured> measured_;
};

} // namespace engine::ui
