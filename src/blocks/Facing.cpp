/*
 * Reads a heading from one installed callback, wraps it and rounds it to quarter turns.
 */
#include "blocks/Facing.h"

#include <cmath>

namespace Facing {

namespace {
std::function<float()>& Source() {
    static std::function<float()> source;
    return source;
}
} // namespace

void SetHeadingSource(std::function<float()> source) {
    Source() = std::move(source);
}

float PlayerHeading() {
    if (!Source())
        return 0.0f;
    // fmod keeps the sign: -90 stays -90 here and becomes 270 below.
    float yaw = std::fmod(Source()(), 360.0f);
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

int QuarterTurns(float yaw) {
    return static_cast<int>(std::nearbyint(yaw / 90.0f));
}

// 350 rounds to 4 turns and gives 270, while 10 gives -90: one orientation, two numbers.
int OffsetYRot(float yaw) {
    return QuarterTurns(yaw) * 90 - 90;
}

} // namespace Facing
