// libFuzzer target: any bytes through the reader and into the saved classes. Whatever the direct
// reader takes, the graph path must take too, into objects that write the same bytes.

#include "serialization/PeerModel.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::nrbf;
    std::span<const std::uint8_t> bytes(data, size);
    ReadResult read = ReadGraph(bytes);
    if (read.graph) {
        WriteGraph(*read.graph);
    }
    auto loaded = ReadObject<peer::Save>(peer::Registry(), bytes);
    if (loaded.object) {
        WriteObject(peer::Registry(), *loaded.object);
        peer::BreakLinks(*loaded.object);
    }
    std::shared_ptr<peer::Save> direct;
    ObjectReader reader(peer::Registry(), bytes, ReadLimits{});
    if (reader.Run(&direct, typeid(peer::Save), &Codec<std::shared_ptr<peer::Save>>::Assign)) {
        if (!read.graph) {
            __builtin_trap();
        }
        Loaded<peer::Save> graph = DecodeGraph<peer::Save>(peer::Registry(), *read.graph);
        if (!graph.object || WriteObject(peer::Registry(), *graph.object) !=
                                 WriteObject(peer::Registry(), *direct)) {
            __builtin_trap();
        }
        peer::BreakLinks(*graph.object);
        peer::BreakLinks(*direct);
    }
    return 0;
}
