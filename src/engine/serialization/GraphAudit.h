#pragma once

// What reading a record graph into declared classes would leave out, found on the graph before
// any object is made of it: records that no reference reaches (a shortened array leaves the rest
// of its elements behind), members a declared class does not have, and dictionaries whose own
// counts disagree with the pairs they hold. A graph that decodes can still have lost part of
// what was written; the caller keeps the original before replacing it.

#include "engine/serialization/ClassRegistry.h"
#include "engine/serialization/NrbfGraph.h"

#include <string>
#include <vector>

namespace engine::nrbf {

// One phrase per finding, for a log line ("12 records that nothing refers to").
std::vector<std::string> FindLeftOvers(const Graph& graph, const ClassRegistry& registry);

} // namespace engine::nrbf
