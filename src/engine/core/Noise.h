#pragma once

namespace engine {

// Deterministic 2-D gradient (Perlin) noise scaled to about 0..1; exactly 0.5 on integer lattice
// points. The same inputs give the same value on every run and machine.
float PerlinNoise(float x, float y);

} // namespace engine
