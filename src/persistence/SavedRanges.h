#pragma once

#include "engine/serialization/NrbfGraph.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

// The bounds of every number a save file stores, each wide enough for every value the game
// itself writes. A file's numbers are brought into them on the record graph, before any object
// is made from it, so that a damaged or hostile number never reaches the mesher, the collider
// or index arithmetic.
namespace SavedRanges {

struct Bound {
    std::string_view owner; // the class whose member it is, or empty for a member of any class
    std::string_view member;
    engine::nrbf::PrimitiveType type;
    double lowest;
    double highest;
    double fallback; // for a NaN
    // False where the reader of the value already leaves out what lies outside (a creature of
    // no known kind is not spawned): such a value is counted, not changed.
    bool mend = true;
};

std::span<const Bound> Bounds();
// The bound of `member` (its plain name) in an object of class `owner`, or null.
const Bound* Find(std::string_view owner, std::string_view member);

// A fence links only to a post within 5 blocks on its own level; a stored link reaching
// farther than a chunk is dropped.
inline constexpr int fenceReach = 10;

struct Report {
    std::map<std::string, int, std::less<>> clamped; // member -> values brought into range
    std::map<std::string, int, std::less<>> left;    // member -> values out of range, unchanged
    int total = 0;                                   // of both

    bool empty() const { return total == 0; }
    // "halfVoxSizeX 2, targetFence 1 brought into range; Type 1 left out of range".
    std::string Describe() const;
};

// Brings every bounded number of the graph into its bound (a NaN becomes its fallback), unless
// its bound says otherwise, and drops fence links that reach too far.
Report BringIntoRange(engine::nrbf::Graph& graph);

} // namespace SavedRanges
