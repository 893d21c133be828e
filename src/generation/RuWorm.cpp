/*
 * Steps a position at random, drawing x, y and z in turn.
 */
#include "generation/RuWorm.h"

#include "engine/core/Random.h"

#include <cmath>

namespace {

float RandomStep() {
    // 0 comes up about half the time, -1 and +1 a quarter each.
    return std::nearbyint(engine::Random::Range(-1.0f, 1.0f));
}

} // namespace

glm::vec3 RuWorm::RandomNextPos(glm::vec3 position) {
    position.x += RandomStep();
    position.y += RandomStep();
    position.z += RandomStep();
    return position;
}
