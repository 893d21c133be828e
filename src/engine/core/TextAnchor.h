#pragma once

namespace engine {

// Where text sits in its box: shared by the scene's text meshes, the screen overlay and the
// widgets' text layout.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

} // namespace engine
