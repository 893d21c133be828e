// libFuzzer target: any bytes through the reader and into the saved classes.

#include "serialization/PeerModel.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    engine::nrbf::ReadResult read = engine::nrbf::ReadGraph(bytes);
    if (read.graph) {
        engine::nrbf::WriteGraph(*read.graph);
    }
    auto loaded = engine::nrbf::ReadObject<peer::Save>(peer::Registry(), bytes);
    if (loaded.object) {
        engine::nrbf::WriteObject(peer::Registry(), *loaded.object);
        peer::BreakLinks(*loaded.object);
    }
    return 0;
}
