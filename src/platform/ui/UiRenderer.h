#pragma once

#include "engine/ui/UiMesh.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlResources.h"

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace platform {

class FreeTypeFont;

struct UiStats {
    std::size_t quads = 0;
    std::size_t drawCalls = 0;
};

// Draws the widget canvases with OpenGL over whatever was drawn before: world canvases into the
// 3-D picture (depth-tested against it, not writing depth), then screen canvases in sorting
// order. Glyph pages of the font are uploaded as they change. Needs a current GL 3.3 context.
class UiRenderer {
public:
    explicit UiRenderer(FreeTypeFont* font);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool valid() const { return program_.valid(); }
    // Lays out and draws every live canvas into the viewport (x, y, width, height in pixels of
    // the drawable, from the bottom left), laid out for the viewport's size. worldToClip, when
    // given, is the main camera's GL view-projection for world canvases (otherwise they are
    // skipped).
    void Draw(glm::ivec4 viewport, const glm::mat4* worldToClip = nullptr);
    const UiStats& stats() const { return stats_; }

private:
    void DrawMesh(const engine::ui::UiMesh& mesh, const glm::mat4& matrix);
    void Bind(const engine::ui::UiTextureRef& texture);
    GLuint PageTexture(int page);
    static GLuint MakePageTexture();

    FreeTypeFont* font_;
    gl::GlProgram program_;
    std::shared_ptr<gl::DeletionQueue> queue_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, white_ = 0;
    struct PageTex {
        GLuint name = 0;
        std::uint64_t version = 0;
    };
    std::vector<PageTex> pages_;
    // One a canvas, all built before any is drawn: a glyph a later canvas adds would otherwise
    // send its page up again after earlier canvases drew from it, once for each such canvas.
    std::vector<engine::ui::UiMesh> meshes_;
    UiStats stats_;
};

} // namespace platform
