#pragma once

#include "engine/ui/Font.h"
#include "platform/text/GlyphAtlas.h"

#include <filesystem>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace platform {

// The interface font: one face of a FreeType font file (the CJK face covers Chinese and Latin),
// with glyphs rasterised into the atlas at each pixel size the first time they are drawn.
class FreeTypeFont final : public engine::ui::Font {
public:
    // The Chinese interface font shipped by the system's font package.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // On a missing or damaged file the reason is logged and valid() is false; such a font lays
    // out nothing.
    explicit FreeTypeFont(const std::filesystem::path& path = kDefaultPath, int faceIndex = 0,
                          int atlasPageSize = 1024);
    ~FreeTypeFont() override;
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    bool valid() const { return face_ != nullptr; }
    engine::ui::GlyphInfo Glyph(char32_t codepoint, int pixelSize) override;
    float LineHeight(int pixelSize) const override;
    float Ascender(int pixelSize) const override;
    const GlyphAtlas& atlas() const { return atlas_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    engine::ui::GlyphInfo Rasterise(char32_t codepoint, int pixelSize);

    struct Library;
    std::unique_ptr<Library> library_;
    void* face_ = nullptr; // FT_Face, kept out of this header
    float unitsPerEm_ = 1.0f, ascender_ = 0.0f, height_ = 0.0f;
    GlyphAtlas atlas_;
    std::unordered_map<std::uint64_t, engine::ui::GlyphInfo> glyphs_;
    std::unordered_set<char32_t> reportedMissing_;
};

} // namespace platform
