#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <vector>

namespace platform::gl {

// Quads built on the CPU each frame (particles, glyphs) and drawn with one call per batch.
class SpriteBatch {
public:
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    void Clear() { vertices_.clear(); }
    // Corners in order: bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const glm::vec3 (&corners)[4], glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
    bool empty() const { return vertices_.empty(); }
    std::size_t quadCount() const { return vertices_.size() / 4; }
    // Uploads and draws what was added, then clears.
    void Draw();

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    void EnsureIndices(std::size_t quads);

    std::vector<Vertex> vertices_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::size_t indexQuads_ = 0;
};

} // namespace platform::gl
