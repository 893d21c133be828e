#pragma once

#include <span>

namespace engine {

// Deterministic 2-D gradient (Perlin) noise scaled to about 0..1; exactly 0.5 on integer lattice
// points. The same inputs give the same value on every run and machine.
float PerlinNoise(float x, float y);

// The noise at every point of a grid, out[i * ys.size() + j] = PerlinNoise(xs[i], ys[j]), value
// for value, for about half the work: each row's and column's lattice cell, fraction and fade
// are found once. `out` holds xs.size() * ys.size() values.
void PerlinNoiseGrid(std::span<const float> xs, std::span<const float> ys, std::span<float> out);

} // namespace engine
