#pragma once

#include <memory>

namespace engine {
class Mesh;
}

// Small vertex-coloured models for the blocks that carry one, in the block's own space: the
// cell spans -0.5 ... 0.5 on each axis around the origin.
namespace BlockModels {

// A brown three-tiered swirl sitting on the floor of the cell.
std::shared_ptr<engine::Mesh> Dropping();
// A six-band arc standing on the floor of the cell, spanning it along x, seen from both sides.
std::shared_ptr<engine::Mesh> Rainbow();

} // namespace BlockModels
