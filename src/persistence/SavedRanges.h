#pragma once

#include "engine/serialization/NrbfGraph.h"
#include "engine/serialization/NrbfReader.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The same, with the numbers brought into range as the reader reads them (pass it to ReadGraph)
// and the fence links once the whole graph is read (Finish): the numbers then take no walk of
// their own. Nothing else a read does looks at the numbers first, so the result is the same.
// One check serves read after read: each starts afresh at its first class.
class RangeCheck final : public engine::nrbf::RecordWatcher {
public:
    RangeCheck();
    ~RangeCheck();
    RangeCheck(const RangeCheck&) = delete;
    RangeCheck& operator=(const RangeCheck&) = delete;

    bool Watch(std::uint32_t classIndex, const engine::nrbf::ClassInfo& info,
               std::vector<engine::nrbf::NumberRange>& ranges) override;
    void Read(std::uint32_t object, std::uint32_t classIndex, engine::nrbf::Value* values) override;
    // Drops the fence links that reach too far and gives the report of the whole read.
    Report Finish(engine::nrbf::Graph& graph);
    // Drops what a read left, keeping the storage unless it is large.
    void Forget();

private:
    struct Check;
    // Per class of the graph: its bounded members, checks_[first, end), and whether it is a fence.
    struct Class {
        std::size_t first = 0;
        std::size_t end = 0;
        bool fence = false;
    };
    std::vector<Check> checks_;
    std::vector<Class> classes_;
    // Per class index, what an earlier read found for the class it had there: file after file
    // holds the same few classes in the same order, and finding the bounds by name for each was
    // a good part of reading a small file. Used only for a class of the same name and members.
    struct Seen {
        std::string name;
        std::vector<std::string> members;
        std::vector<Check> checks;
        bool fence = false;
        bool valid = false;
    };
    std::vector<Seen> seen_;
    std::vector<std::uint32_t> fences_;
    Report report_;
};

} // namespace SavedRanges
