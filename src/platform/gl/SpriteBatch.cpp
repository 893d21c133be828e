/*
 * Collects quads as four vertices each in CPU memory and sends them to GL in a single indexed
 * draw. The vertices are uploaded anew by each Draw, while the index buffer is kept and grows only
 * when a batch exceeds it. Texture, program and blending are the caller's to set before Draw.
 */
#include "platform/gl/SpriteBatch.h"

#include "platform/gl/IndexedVertexArray.h"

#include <cstddef>
#include <cstdint>

namespace platform::gl {
SpriteBatch::SpriteBatch() {
    const IndexedVertexArray made = MakeIndexedVertexArray(
        static_cast<GLsizei>(sizeof(Vertex)),
        {{3, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)}, {4, offsetof(Vertex, color)}});
    vao_ = made.vao;
    vbo_ = made.vbo;
    ebo_ = made.ebo;
}

SpriteBatch::~SpriteBatch() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
}

void SpriteBatch::AddQuad(const glm::vec3 (&corners)[4], glm::vec2 uvMin, glm::vec2 uvMax,
                          glm::vec4 color) {
    vertices_.push_back({corners[0], {uvMin.x, uvMin.y}, color});
    vertices_.push_back({corners[1], {uvMax.x, uvMin.y}, color});
    vertices_.push_back({corners[2], {uvMax.x, uvMax.y}, color});
    vertices_.push_back({corners[3], {uvMin.x, uvMax.y}, color});
}

void SpriteBatch::EnsureIndices(std::size_t quads) {
    if (quads <= indexQuads_)
        return;
    // Doubling the need leaves room for growth, so slightly larger batches do not rebuild the
    // buffer.
    std::size_t capacity = quads * 2;
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    for (std::size_t q = 0; q < capacity; ++q) {
        // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6 and 4, 6, 7.
        auto base = static_cast<std::uint32_t>(q * 4);
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + i);
    }
    // The element buffer binding belongs to the vertex array, so Draw must bind vao_ before it
    // calls this.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    indexQuads_ = capacity;
}

void SpriteBatch::Draw() {
    if (vertices_.empty())
        return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    EnsureIndices(quadCount());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount() * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    vertices_.clear();
}

} // namespace platform::gl
