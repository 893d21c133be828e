#pragma once

// The canonical text of a Save graph that tests/peer/Dump.cs prints for the same graph.

#include "engine/serialization/NrbfGraph.h"

#include <string>

namespace peer {

std::string DumpSave(const engine::nrbf::Graph& graph);

} // namespace peer
