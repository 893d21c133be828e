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

// `room`: a graph whose storage the read may take over (its contents are dropped), so that a
// caller reading one file after another does not claim and give back the same memory each time.
ReadResult ReadGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {},
                     Graph room = {});

} // namespace engine::nrbf
