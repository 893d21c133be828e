/*
 * Declares a shader program wrapper that owns its OpenGL program id and sets uniforms by name.
 * Construction needs a current GL context and may fail, so valid() is to be checked before use.
 * The Set overloads write to whichever program is current, so Use must come first.
 */
#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::gl {

// A linked vertex + fragment program with cached uniform locations.
class GlProgram {
public:
    GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    // A copy would delete the same program id twice.
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }
    GLint Location(const char* uniform);

    void Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
    void Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
    void Set(const char* uniform, glm::vec2 v) { glUniform2f(Location(uniform), v.x, v.y); }
    void Set(const char* uniform, glm::vec3 v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void Set(const char* uniform, glm::vec4 v) {
        glUniform4f(Location(uniform), v.x, v.y, v.z, v.w);
    }
    void Set(const char* uniform, const glm::mat4& m);
    void Set(const char* uniform, const glm::mat3& m);

private:
    // Stays 0 when compiling or linking fails.
    GLuint program_ = 0;
    std::string name_;
    // Looked up by the caller's name as it stands: no string is made for each uniform set.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    // The transparent hash and comparison work together to allow lookup by string_view; a string
    // is built only when a name is first stored.
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

} // namespace platform::gl
