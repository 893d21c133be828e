/*
 * Draws camera-facing particles, text in the world and the screen overlay, with one shader program
 * and one quad batch. Begin comes first in a view: it sets the projection, fog and light uniforms
 * and keeps the camera axes that DrawParticles needs. DrawOverlay replaces the projection and
 * turns the fog off, so Begin must run again before more world sprites. Text goes through Layout
 * and AddTextQuads, which only queue quads; UseGlyphs then sets the state for drawing them.
 */
#include "platform/gl/SpritePass.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/particles/ParticleSprites.h"
#include "platform/gl/MeshPass.h"
#include "platform/gl/Shaders.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace platform::gl {

SpritePass::SpritePass(std::shared_ptr<DeletionQueue> queue)
    : queue_(std::move(queue)),
      program_("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment) {}

SpritePass::~SpritePass() {
    // The white texture is made on first need, so 0 means there is none to delete.
    if (white_ != 0)
        glDeleteTextures(1, &white_);
}

void SpritePass::Begin(const engine::FrameScene& scene) {
    program_.Use();
    program_.Set("uViewProjection", scene.view.ViewProjection());
    program_.Set("uCameraPosition", scene.view.position);
    program_.Set("uTexture", 0);
    const auto& light = scene.lighting;
    program_.Set("uFog", light.fog ? 1 : 0);
    program_.Set("uFogColor", light.fogColor);
    program_.Set("uFogRange", glm::vec2(light.fogStart, light.fogEnd));
    program_.Set("uAmbient", light.ambient);
    program_.Set("uSunColor", light.sunColor);
    program_.Set("uLit", 0);
    right_ = scene.view.Right();
    up_ = scene.view.Up();
    glDisable(GL_CULL_FACE);
}

void SpritePass::DrawParticles(const engine::ParticleDraw& draw) {
    program_.Use();
    auto sheet = engine::ParticleSpriteSheet();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureOnGpu(*sheet, queue_).name());
    program_.Set("uAlphaOnly", 0);
    program_.Set("uAdditive", draw.blend == engine::BlendMode::Additive ? 1 : 0);
    // Additive sprites count as glowing by themselves and skip the scene's light.
    program_.Set("uLit", draw.blend == engine::BlendMode::Additive ? 0 : 1);
    // Any blend mode other than Additive is drawn as Transparent.
    ApplyBlend(draw.blend == engine::BlendMode::Additive ? engine::BlendMode::Additive
                                                         : engine::BlendMode::Transparent);
    glm::vec2 u = engine::ParticleSpriteU(draw.sprite);
    // Back to front within the system too, so soft sprites overlap correctly.
    std::vector<const engine::ParticleBillboard*> order;
    // Pointers are sorted instead of the billboards, as the draw is const and copying each one
    // would cost more.
    order.reserve(draw.billboards.size());
    for (const auto& b : draw.billboards)
        order.push_back(&b);
    glm::vec3 forward = glm::cross(right_, up_);
    std::sort(order.begin(), order.end(), [forward](auto* a, auto* b) {
        return glm::dot(a->position, forward) > glm::dot(b->position, forward);
    });
    for (const auto* b : order) {
        // The size is the full edge length: a billboard of size 2 reaches 1 unit from its centre
        // each way.
        glm::vec3 r = right_ * (b->size * 0.5f), up = up_ * (b->size * 0.5f);
        const glm::vec3 corners[4] = {b->position - r - up, b->position + r - up,
                                      b->position + r + up, b->position - r + up};
        batch_.AddQuad(corners, {u.x, 0.0f}, {u.y, 1.0f}, glm::clamp(b->color, 0.0f, 1.0f));
    }
    batch_.Draw();
}

// Sends a billboard of size zero down the normal path, so the program, the sheet and the blend
// state go through a real draw without covering a pixel. It overwrites the view uniforms with
// those of an empty scene, so a real Begin has to follow.
void SpritePass::PrepareParticles(engine::BlendMode blend) {
    Begin(engine::FrameScene{});
    engine::ParticleDraw draw;
    draw.blend = blend;
    draw.billboards.push_back({glm::vec3(0.0f), 0.0f, glm::vec4(1.0f)});
    DrawParticles(draw);
    ApplyBlend(engine::BlendMode::Opaque);
}

std::vector<SpritePass::Line> SpritePass::Layout(const std::string& text) {
    // Starting with one line means that empty text still has the height of a line, and a trailing
    // newline adds an empty one.
    std::vector<Line> lines(1);
    for (char32_t c : GlyphAtlas::DecodeUtf8(text)) {
        if (c == U'\n') {
            lines.emplace_back();
            continue;
        }
        // Characters without a glyph are dropped here, which is why AddTextQuads can use the
        // result of Find without a check.
        if (const Glyph* g = glyphs_.Find(c)) {
            lines.back().glyphs.push_back(c);
            lines.back().width += g->advance;
        }
    }
    return lines;
}

void SpritePass::AddTextQuads(const std::string& text, engine::TextAnchor anchor,
                              engine::TextAlignment alignment, const glm::mat4& toWorld,
                              glm::vec4 color) {
    auto lines = Layout(text);
    float width = 0.0f;
    for (const auto& line : lines)
        width = std::max(width, line.width);
    float lineHeight = glyphs_.lineHeight();
    float height = lineHeight * static_cast<float>(lines.size());
    // The arithmetic takes the anchors to be numbered row by row from the top, left to right.
    // Value 4 gives column 1 and row 1, so the block is centred on the origin; value 8 puts its
    // bottom right corner there.
    int a = static_cast<int>(anchor);
    float left = (a % 3 == 0) ? 0.0f : (a % 3 == 1) ? -width * 0.5f : -width;
    float top = (a / 3 == 0) ? 0.0f : (a / 3 == 1) ? height * 0.5f : height;
    color.a = std::clamp(color.a, 0.0f, 1.0f);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // Alignment moves a line within the widest one: in a block 100 wide, a line of 60 starts
        // 20 in when centred and 40 in when aligned right.
        float pen = left;
        if (alignment == engine::TextAlignment::Center)
            pen += (width - line.width) * 0.5f;
        else if (alignment == engine::TextAlignment::Right)
            pen += width - line.width;
        // With top 0, an ascender of 12 and a line height of 16, the first baseline is at -12 and
        // the second at -28.
        float baseline = top - glyphs_.ascender() - lineHeight * static_cast<float>(i);
        for (char32_t c : line.glyphs) {
            const Glyph* g = glyphs_.Find(c);
            float x0 = pen + g->bearing.x, x1 = x0 + g->size.x;
            float y1 = baseline + g->bearing.y, y0 = y1 - g->size.y;
            auto at = [&toWorld](float x, float y) {
                return glm::vec3(toWorld * glm::vec4(x, y, 0.0f, 1.0f));
            };
            const glm::vec3 corners[4] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
            // Glyph rows run down the texture, so the bottom corners take the larger v.
            batch_.AddQuad(corners, {g->uvMin.x, g->uvMax.y}, {g->uvMax.x, g->uvMin.y}, color);
            pen += g->advance;
        }
    }
}

void SpritePass::UseGlyphs() {
    // Called after the quads are queued and just before the batch is drawn, so the upload follows
    // every glyph lookup those quads needed.
    program_.Use();
    glyphs_.Upload();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glyphs_.texture());
    program_.Set("uAlphaOnly", 1);
    program_.Set("uAdditive", 0);
    program_.Set("uLit", 0);
    ApplyBlend(engine::BlendMode::Transparent);
}

void SpritePass::DrawText(const engine::TextDraw& draw) {
    // A line is characterSize x fontSize / 10 world units high.
    float unitsPerPixel =
        draw.characterSize * static_cast<float>(draw.fontSize) / 10.0f / glyphs_.lineHeight();
    // For a characterSize of 0.5 and a fontSize of 40 a line is 2 units high; if the atlas line is
    // 50 pixels, one pixel is 0.04 units.
    glm::mat4 toWorld = glm::scale(draw.model, glm::vec3(unitsPerPixel));
    AddTextQuads(draw.text, draw.anchor, draw.alignment, toWorld, draw.color);
    UseGlyphs();
    batch_.Draw();
}

void SpritePass::AddLabel(const engine::ScreenLabel& label) {
    if (label.fontSize <= 0)
        return;
    float scale = static_cast<float>(label.fontSize) / glyphs_.lineHeight();
    int a = static_cast<int>(label.alignment);
    // The same anchor picks a point in the rectangle here and the matching point of the text block
    // in AddTextQuads, so value 8 sets the block's bottom right corner on the rectangle's.
    float x = label.rect.x + ((a % 3 == 0)   ? 0.0f
                              : (a % 3 == 1) ? label.rect.z * 0.5f
                                             : label.rect.z);
    float y = label.rect.y + ((a / 3 == 0)   ? 0.0f
                              : (a / 3 == 1) ? label.rect.w * 0.5f
                                             : label.rect.w);
    // Text space is y-up; the screen's pixel rows run down.
    glm::mat4 toScreen = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(x, y, 0.0f)),
                                    glm::vec3(scale, -scale, 1.0f));
    // Lines of unequal length line up on the side the label is anchored to.
    auto alignment = a % 3 == 0   ? engine::TextAlignment::Left
                     : a % 3 == 1 ? engine::TextAlignment::Center
                                  : engine::TextAlignment::Right;
    AddTextQuads(label.text, label.alignment, alignment, toScreen, label.color);
}

void SpritePass::DrawImage(const engine::ScreenImage& image) {
    glActiveTexture(GL_TEXTURE0);
    const engine::Texture* texture = image.texture.get();
    // A null texture fails both casts and ends at the white pixel, so the rectangle is filled with
    // the plain image colour.
    if (auto* picture = dynamic_cast<const engine::Texture2D*>(texture))
        glBindTexture(GL_TEXTURE_2D, TextureOnGpu(*picture, queue_).name());
    else if (auto* target = dynamic_cast<const engine::RenderTexture*>(texture))
        glBindTexture(GL_TEXTURE_2D, TargetOnGpu(*target, queue_).colour());
    else
        glBindTexture(GL_TEXTURE_2D, White());
    program_.Set("uAlphaOnly", 0);
    program_.Set("uAdditive", 0);
    program_.Set("uLit", 0);
    ApplyBlend(engine::BlendMode::Transparent);
    const glm::vec4& r = image.rect;
    // Pixel rows run down; the picture's v runs up.
    const glm::vec3 corners[4] = {{r.x, r.y + r.w, 0.0f},
                                  {r.x + r.z, r.y + r.w, 0.0f},
                                  {r.x + r.z, r.y, 0.0f},
                                  {r.x, r.y, 0.0f}};
    const glm::vec4& uv = image.uvRect;
    batch_.AddQuad(corners, {uv.x, uv.y}, {uv.x + uv.z, uv.y + uv.w}, image.color);
    batch_.Draw();
}

GLuint SpritePass::White() {
    if (white_ == 0) {
        const std::uint8_t pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // The default minifying filter wants mipmaps; with just one level the texture would be
        // incomplete and would not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

void SpritePass::DrawOverlay(const std::vector<engine::OverlayItem>& items, int width, int height) {
    if (items.empty())
        return;
    program_.Use();
    // Bottom is the height and top is 0, so pixel (0, 0) lies in the top left corner and y grows
    // downwards.
    glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
    program_.Set("uViewProjection", pixels);
    // The positions are pixels now, and a fog distance measured from them would mean nothing.
    program_.Set("uFog", 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (const auto& item : items) {
        if (const auto* label = std::get_if<engine::ScreenLabel>(&item)) {
            AddLabel(*label);
            continue;
        }
        // Glyphs queued so far go first, keeping the submission order.
        if (!batch_.empty()) {
            // DrawImage leaves its own texture and uniforms behind, so the glyph state is set
            // again before each run of labels is drawn.
            UseGlyphs();
            batch_.Draw();
        }
        DrawImage(std::get<engine::ScreenImage>(item));
    }
    // Labels after the last image are still waiting in the batch.
    if (!batch_.empty()) {
        UseGlyphs();
        batch_.Draw();
    }
    glEnable(GL_DEPTH_TEST);
}

} // namespace platform::gl
