/*
 * Draws the widget canvases with one shader and one set of buffers that every mesh refills in
 * turn. Draw lays the canvases out, builds all their meshes, then hands each to DrawMesh, which
 * uploads it and lets Bind choose the texture and shader switches batch by batch. PageTexture
 * keeps a GPU copy of each atlas page it is asked for, comparing version numbers to decide when to
 * upload.
 */
#include "platform/ui/UiRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "platform/gl/IndexedVertexArray.h"
#include "platform/text/FreeTypeFont.h"

#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

// uFlipV is 0 or 1, so mix either keeps v or turns it into 1 - v: 0.25 becomes 0.75.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
uniform float uFlipV;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = vec2(aUv.x, mix(aUv.y, 1.0 - aUv.y, uFlipV));
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// uCoverage: the texture is a glyph page whose red channel is the glyph's coverage.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
}
)";

// One white texel lets untextured batches share the fragment shader: colour times 1 is the vertex
// colour. It also stands in wherever no usable texture is found.
GLuint MakeWhite() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

} // namespace

UiRenderer::UiRenderer(FreeTypeFont* font)
    : font_(font), program_("ui", kVertex, kFragment),
      queue_(std::make_shared<gl::DeletionQueue>()) {
    using engine::ui::UiVertex;
    // The sizes 3, 2 and 4 follow the shader's inputs at locations 0, 1 and 2; a change to
    // UiVertex or the shader has to be made in both.
    const gl::IndexedVertexArray made = gl::MakeIndexedVertexArray(
        static_cast<GLsizei>(sizeof(UiVertex)), {{3, offsetof(UiVertex, position)},
                                                 {2, offsetof(UiVertex, uv)},
                                                 {4, offsetof(UiVertex, color)}});
    vao_ = made.vao;
    vbo_ = made.vbo;
    ebo_ = made.ebo;
    white_ = MakeWhite();
    if (!program_.valid())
        engine::log::Error("ui", "the widget shader did not build; widgets will not show");
}

UiRenderer::~UiRenderer() {
    for (const PageTex& page : pages_)
        glDeleteTextures(1, &page.name);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    queue_->Flush();
}

GLuint UiRenderer::MakePageTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Only level 0 is ever uploaded, so the minifying filter must not be a mipmap one, GL's
    // default, or the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// Returns the texture for an atlas page, uploading the whole page if it changed. Many glyphs added
// since the last call cost one upload: a texture at version 5 and a page at 9 go level in one
// step. A page the atlas does not have gives the white texture.
GLuint UiRenderer::PageTexture(int page) {
    if (!font_ || page < 0 || page >= static_cast<int>(font_->atlas().pages().size()))
        return white_;
    const GlyphAtlas& atlas = font_->atlas();
    // Asking for page 2 first also makes entries for 0 and 1, so the index stays the page number.
    // Their version 0 matches no real page, which forces the first upload.
    while (static_cast<int>(pages_.size()) <= page)
        pages_.push_back({MakePageTexture(), 0});
    PageTex& tex = pages_[static_cast<std::size_t>(page)];
    const GlyphAtlas::Page& source = atlas.pages()[static_cast<std::size_t>(page)];
    if (tex.version != source.version && tex.version != 0) {
        // Refilling a page the last frame still draws from made the driver wait for that
        // frame's drawing (10 to 30 ms when the world's interface first shows); a new texture
        // waits for nothing, and the old one goes once that frame is done with it.
        queue_->Texture(tex.name);
        tex.name = MakePageTexture();
    }
    glBindTexture(GL_TEXTURE_2D, tex.name);
    if (tex.version != source.version) {
        // Rows are one byte a pixel with no padding. With GL's default alignment of 4, a page 1022
        // wide would be read as if its rows were 1024 bytes apart.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.pageSize(), atlas.pageSize(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, source.pixels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        tex.version = source.version;
    }
    return tex.name;
}

void UiRenderer::Bind(const engine::ui::UiTextureRef& texture) {
    using Kind = engine::ui::UiTextureRef::Kind;
    GLuint name = white_;
    float flip = 0.0f;
    int coverage = 0;
    if (texture.kind == Kind::Glyphs) {
        name = PageTexture(texture.glyphPage);
        // Atlas pages are uploaded top row first, which puts the top at v = 0, the reverse of
        // pictures.
        flip = 1.0f;
        coverage = 1;
    } else if (texture.kind == Kind::Texture && texture.texture) {
        if (const auto* target = dynamic_cast<const engine::RenderTexture*>(texture.texture)) {
            name = gl::TargetOnGpu(*target, queue_).colour();
        } else if (const auto* picture = dynamic_cast<const engine::Texture2D*>(texture.texture)) {
            // The backend uploads pictures bottom row first, as GL's texture space runs.
            name = gl::TextureOnGpu(*picture, queue_).name();
        }
    }
    // The lookups above may bind textures of their own while uploading, so the chosen one is bound
    // last, on the unit that uTexture reads.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    program_.Set("uFlipV", flip);
    program_.Set("uCoverage", coverage);
}

void UiRenderer::DrawMesh(const engine::ui::UiMesh& mesh, const glm::mat4& matrix) {
    if (mesh.batches().empty())
        return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(engine::ui::UiVertex)),
                 mesh.vertices().data(), GL_STREAM_DRAW);
    // The index buffer binding is stored in the bound vertex array, so this has to come after
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STREAM_DRAW);
    program_.Set("uMatrix", matrix);
    for (const engine::ui::UiBatch& batch : mesh.batches()) {
        Bind(batch.texture);
        // The offset is in bytes, not indices: a batch starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
    stats_.quads += mesh.quadCount();
    glBindVertexArray(0);
}

// Stats restart on each call, so with two eyes they describe the last one drawn. The queue is
// flushed before the validity check, so it is emptied even when the shader failed.
void UiRenderer::Draw(glm::ivec4 viewport, const glm::mat4* worldToClip) {
    stats_ = {};
    queue_->Flush();
    if (!valid())
        return;
    // At least one pixel each way, as a zero size would make the projection below divide by zero.
    glm::vec2 size = glm::max(glm::vec2(viewport.z, viewport.w), glm::vec2(1.0f));
    engine::ui::EventSystem::SetScreenSize(size);
    engine::ui::Canvas::LayoutAll(size);
    std::vector<engine::ui::Canvas*> canvases = engine::ui::Canvas::Ordered();

    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    program_.Use();
    program_.Set("uTexture", 0);

    using Mode = engine::ui::Canvas::RenderMode;
    // World canvases first (skipped without a camera), then the screen's.
    std::vector<engine::ui::Canvas*> drawn;
    for (const Mode mode : {Mode::WorldSpace, Mode::ScreenSpace})
        for (engine::ui::Canvas* canvas : canvases)
            if (canvas->renderMode == mode && (mode == Mode::ScreenSpace || worldToClip))
                drawn.push_back(canvas);
    // The list only grows, so entries past drawn.size() may hold meshes of an earlier frame; both
    // loops stop before them.
    if (meshes_.size() < drawn.size())
        meshes_.resize(drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
        drawn[i]->Build(meshes_[i]);

    // Maps pixels from the bottom left to clip space: in an 800 by 600 viewport, (400, 300) lands
    // at the centre, (0, 0).
    glm::mat4 ortho = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const bool inWorld = drawn[i]->renderMode == Mode::WorldSpace;
        if (inWorld) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        // worldToClip is not null for a world canvas, since the selection above drops those
        // canvases without it.
        DrawMesh(meshes_[i], inWorld ? *worldToClip * drawn[i]->CanvasToWorld()
                                     : ortho * drawn[i]->CanvasToScreen());
    }
    glDisable(GL_DEPTH_TEST);
    // Depth writes must come back on, because glClear leaves the depth buffer alone while they are
    // masked off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace platform
