#pragma once

#include <functional>

// The heading that kinds facing a direction read when they are constructed. The first-person
// controller installs its yaw as the source; without one (tests, the viewer) the heading is 0.
namespace Facing {

void SetHeadingSource(std::function<float()> source);
// The player's yaw in degrees, in [0, 360).
float PlayerHeading();
// The heading in quarter turns, rounded to the nearest, halves to even: 0 ... 4.
int QuarterTurns(float yaw);
// q * 90 - 90: the orientation doors, trapdoors, fires and rainbows store.
int OffsetYRot(float yaw);

} // namespace Facing
