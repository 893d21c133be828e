#pragma once

// Reads a binary-formatter stream into a Graph. Any stream is outside input: a truncated, damaged
// or hostile one yields an error naming the byte offset where reading stopped, never a crash, and
// the limits below bound the memory a small file can claim.

#include "engine/serialization/NrbfGraph.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::nrbf {

struct ReadLimits {
    int maxDepth = 64;                         // nesting of inline records
    std::uint64_t maxArrayElements = 1u << 22; // summed over all arrays of a stream
};

struct ReadError {
    std::size_t offset = 0;
    std::string message;

    // "offset N: message", the form every caller logs.
    std::string Describe() const;
};

struct ReadResult {
    std::optional<Graph> graph;
    ReadError error; // meaningful only without a graph
};

// A member's number that a watcher need not be shown while it lies in [lowest, highest]: the
// reader tests it as it reads, so that records whose numbers all lie in range (nearly all) cost
// no call. Single values are compared as floats, whole numbers of any width as integers; values
// of other kinds, and nulls and references, lie in range.
struct NumberRange {
    std::uint32_t member = 0;
    bool real = false;
    float lowestReal = 0.0f;
    float highestReal = 0.0f;
    std::int64_t lowest = 0;
    std::int64_t highest = 0;

    bool Holds(const Value& value) const;
};

// Shown the members of each class object as soon as they are read, while they are still in the
// cache, so that a check over every number of a stream takes no walk of its own over the graph.
// References among the values are not resolved yet; numbers are final.
class RecordWatcher {
public:
    // Once per class record, in the order of Graph::classes, before any object of the class:
    // whether to be shown every object of the class. `ranges` (empty) takes the members for which
    // an object is shown when one of them lies out of its range.
    virtual bool Watch(std::uint32_t classIndex, const ClassInfo& info,
                       std::vector<NumberRange>& ranges) = 0;
    virtual void Read(std::uint32_t object, std::uint32_t classIndex, Value* values) = 0;

protected:
    ~RecordWatcher() = default;
};

// `room`: a graph whose storage the read may take over (its contents are dropped), so that a
// caller reading one file after another does not claim and give back the same memory each time.
ReadResult ReadGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {},
                     Graph room = {}, RecordWatcher* watcher = nullptr);

} // namespace engine::nrbf
