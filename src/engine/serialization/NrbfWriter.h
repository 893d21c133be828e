#pragma once

// Writes a Graph as a binary-formatter stream, byte for byte as the platform's formatter (in its
// Mono build) writes the same graph: objects in first-reference order, each referenced object as a
// top-level record after the one that first refers to it, value types and the first sight of a
// string inline, one library record before the first class that needs it, a class written in
// full once and by class id afterwards, and the ids that formatter leaves unused.

#include "engine/serialization/NrbfGraph.h"

#include <cstdint>
#include <vector>

namespace engine::nrbf {

// Appends the stream to `out`.
void WriteGraph(const Graph& graph, std::vector<std::uint8_t>& out);

std::vector<std::uint8_t> WriteGraph(const Graph& graph);

} // namespace engine::nrbf
