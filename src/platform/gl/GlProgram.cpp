/*
 * Compiles two shader sources, links them into a program and sets its uniforms by name. A failure
 * in either step is logged with the driver's message and leaves the program id at 0, which valid()
 * reports; nothing is thrown. Uniform locations are asked of the driver once per name and then
 * served from a map.
 */
#include "platform/gl/GlProgram.h"

#include "engine/core/Log.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace platform::gl {
namespace {

GLuint Compile(std::string_view name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // One extra character keeps the text terminated even when the driver reports a length of
        // 0.
        std::vector<char> text(static_cast<std::size_t>(length) + 1);
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        engine::log::Error("render", "shader {} ({}) does not compile: {}", name,
                           stage == GL_VERTEX_SHADER ? "vertex" : "fragment", text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource)
    : name_(name) {
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    // Deleting shader 0 is silently ignored.
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vs == 0 || fs == 0) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char text[1024] = {};
        glGetProgramInfoLog(program_, sizeof(text), nullptr, text);
        engine::log::Error("render", "shader {} does not link: {}", name, text);
        glDeleteProgram(program_);
        program_ = 0;
    }
}

GlProgram::~GlProgram() {
    if (program_ != 0)
        glDeleteProgram(program_);
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(std::string_view(uniform));
    if (it != locations_.end())
        return it->second;
    // An unknown or unused uniform yields -1, which is cached as well; glUniform calls ignore that
    // location.
    GLint location = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, location);
    return location;
}

void GlProgram::Set(const char* uniform, const glm::mat4& m) {
    // No transpose is needed, since glm stores matrices by column as OpenGL expects.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::Set(const char* uniform, const glm::mat3& m) {
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace platform::gl
