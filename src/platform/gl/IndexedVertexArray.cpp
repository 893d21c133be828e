/*
 * Builds vertex arrays for interleaved float vertices. MakeIndexedVertexArray creates and binds
 * the three objects, then hands its attributes to PointAttributes, which works on whatever vertex
 * array and vertex buffer are bound.
 */
#include "platform/gl/IndexedVertexArray.h"

#include <vector>

namespace platform::gl {

IndexedVertexArray MakeIndexedVertexArray(GLsizei stride,
                                          std::initializer_list<FloatAttribute> attributes) {
    IndexedVertexArray made;
    glGenVertexArrays(1, &made.vao);
    glGenBuffers(1, &made.vbo);
    glGenBuffers(1, &made.ebo);
    glBindVertexArray(made.vao);
    glBindBuffer(GL_ARRAY_BUFFER, made.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made.ebo);
    std::vector<VertexAttribute> floats;
    for (const FloatAttribute& attribute : attributes)
        floats.push_back({attribute.components, GL_FLOAT, GL_FALSE, stride, attribute.offset});
    PointAttributes(floats);
    // The vertex array has recorded the index buffer and each attribute's vertex buffer by now, so
    // binding it alone restores them. GL_ARRAY_BUFFER is not part of it and stays bound to the new
    // buffer.
    glBindVertexArray(0);
    return made;
}

void PointAttributes(std::span<const VertexAttribute> attributes) {
    GLuint location = 0;
    for (const VertexAttribute& a : attributes) {
        if (a.components == 0) {
            glDisableVertexAttribArray(location++);
            continue;
        }
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, a.components, a.type, a.normalized, a.stride,
                              reinterpret_cast<const void*>(a.offset));
        ++location;
    }
}

} // namespace platform::gl
