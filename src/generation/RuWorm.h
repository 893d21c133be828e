#pragma once

#include <glm/vec3.hpp>

// Moves a cave worm; the worm itself (its position and remaining steps) lives in the generator
// while it digs.
class RuWorm {
public:
    // Each of x, y and z moves by a uniform real in [-1, 1] rounded to the nearest integer, so by
    // -1, 0 or +1.
    static glm::vec3 RandomNextPos(glm::vec3 position);
};
