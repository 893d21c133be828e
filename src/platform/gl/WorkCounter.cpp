/*
 * Brackets a frame's draws with two pipeline statistics queries and hands their totals on one
 * frame late. Begin collects what the previous Begin and End pair counted and then restarts the
 * same two query objects, so the calls must alternate, with the GL context current.
 */
#include "platform/gl/WorkCounter.h"

#include "engine/core/Log.h"

namespace platform::gl {
namespace {

constexpr std::array<GLenum, 2> kTargets{GL_VERTEX_SHADER_INVOCATIONS_ARB,
                                         GL_FRAGMENT_SHADER_INVOCATIONS_ARB};

} // namespace

WorkCounter::WorkCounter() {
    available_ = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    if (!available_) {
        engine::log::Info("render", "this driver cannot count shader runs; only draws are counted");
        return;
    }
    glGenQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
}

WorkCounter::~WorkCounter() {
    if (available_)
        glDeleteQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
}

void WorkCounter::Begin(engine::FrameWork& last) {
    if (!available_)
        return;
    // False until the first End, so the first frame leaves `last` untouched. The reading has to
    // come before glBeginQuery, which discards a query's old result.
    if (pending_) {
        GLuint64 vertices = 0, fragments = 0;
        glGetQueryObjectui64v(queries_[0], GL_QUERY_RESULT, &vertices);
        glGetQueryObjectui64v(queries_[1], GL_QUERY_RESULT, &fragments);
        last.counted = true;
        last.vertexShaderRuns = static_cast<long long>(vertices);
        last.fragmentShaderRuns = static_cast<long long>(fragments);
    }
    for (std::size_t i = 0; i < kTargets.size(); ++i)
        glBeginQuery(kTargets[i], queries_[i]);
}

void WorkCounter::End() {
    if (!available_)
        return;
    for (GLenum target : kTargets)
        glEndQuery(target);
    pending_ = true;
}

} // namespace platform::gl
