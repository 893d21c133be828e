#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <initializer_list>
#include <span>

namespace platform::gl {

// A float attribute of an interleaved vertex: how many floats, and where in the vertex.
struct FloatAttribute {
    GLint components;
    std::size_t offset;
};

// Any attribute: `components` values of `type`, integers read as they are or, when
// `normalized`, mapped onto 0..1 (-1..1 signed); `stride` bytes apart from `offset` on.
struct VertexAttribute {
    GLint components;
    GLenum type;
    GLboolean normalized;
    GLsizei stride;
    std::size_t offset;
};

// The names of a vertex array and its vertex and index buffers. The owner deletes them.
struct IndexedVertexArray {
    GLuint vao = 0, vbo = 0, ebo = 0;
};

// Makes a vertex array with a vertex buffer and an index buffer bound to it, the attributes
// at locations 0, 1, ... in the order given.
IndexedVertexArray MakeIndexedVertexArray(GLsizei stride,
                                          std::initializer_list<FloatAttribute> attributes);

// Points the bound vertex array's attributes at locations 0, 1, ... in the order given into the
// bound vertex buffer; a location given no components is switched off (its value is then the
// context's current one for it).
void PointAttributes(std::span<const VertexAttribute> attributes);

} // namespace platform::gl
