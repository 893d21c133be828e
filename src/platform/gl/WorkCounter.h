#pragma once

#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <array>

namespace platform::gl {

// Counts the vertex and fragment shader runs of a frame with the driver's pipeline statistics
// queries. The answer of a frame is read at the start of the next, so counting never waits on
// the frame being drawn; without the queries nothing is counted.
class WorkCounter {
public:
    WorkCounter();
    ~WorkCounter();
    WorkCounter(const WorkCounter&) = delete;
    WorkCounter& operator=(const WorkCounter&) = delete;

    bool available() const { return available_; }
    // Around everything a frame draws. `Begin` first fills `last` with the previous frame's
    // counts when there was one.
    void Begin(engine::FrameWork& last);
    void End();

private:
    bool available_ = false;
    bool pending_ = false;
    std::array<GLuint, 2> queries_{}; // vertex, fragment shader runs
};

} // namespace platform::gl
