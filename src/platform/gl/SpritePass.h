#pragma once

#include "engine/render/FrameScene.h"
#include "engine/render/ScreenOverlay.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlResources.h"
#include "platform/gl/GlyphAtlas.h"
#include "platform/gl/SpriteBatch.h"

#include <memory>

namespace platform::gl {

// Camera-facing particles, world text and screen labels: quads built each frame.
class SpritePass {
public:
    explicit SpritePass(std::shared_ptr<DeletionQueue> queue);
    ~SpritePass();
    SpritePass(const SpritePass&) = delete;
    SpritePass& operator=(const SpritePass&) = delete;

    bool valid() const { return program_.valid(); }
    void Begin(const engine::FrameScene& scene);
    void DrawParticles(const engine::ParticleDraw& draw);
    // Draws one particle of no size with the blend into the bound framebuffer: the driver makes
    // its code for that state, and no pixel changes.
    void PrepareParticles(engine::BlendMode blend);
    void DrawText(const engine::TextDraw& draw);
    // Overlay items over the whole drawable area, in pixels from its top-left corner.
    void DrawOverlay(const std::vector<engine::OverlayItem>& items, int width, int height);

private:
    struct Line {
        std::vector<char32_t> glyphs;
        float width = 0.0f;
    };
    std::vector<Line> Layout(const std::string& text);
    // Glyph quads of the text in a y-up plane, the anchor point at the origin, in font pixels.
    void AddTextQuads(const std::string& text, engine::TextAnchor anchor,
                      engine::TextAlignment alignment, const glm::mat4& toWorld, glm::vec4 color);
    void UseGlyphs();
    void AddLabel(const engine::ScreenLabel& label);
    void DrawImage(const engine::ScreenImage& image);

    std::shared_ptr<DeletionQueue> queue_;
    GlProgram program_;
    SpriteBatch batch_;
    GlyphAtlas glyphs_;
    GLuint White();

    glm::vec3 right_{1, 0, 0}, up_{0, 1, 0};
    GLuint white_ = 0;
};

} // namespace platform::gl
