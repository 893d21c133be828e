#include "platform/gl/IndexedVertexArray.h"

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
    GLuint location = 0;
    for (const FloatAttribute& attribute : attributes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, attribute.components, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(attribute.offset));
        ++location;
    }
    glBindVertexArray(0);
    return made;
}

} // namespace platform::gl
