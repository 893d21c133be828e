#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <initializer_list>

namespace platform::gl {

// A float attribute of an interleaved vertex: how many floats, and where in the vertex.
struct FloatAttribute {
    GLint components;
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

} // namespace platform::gl
