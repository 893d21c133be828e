// World saves: building, encoding and decoding the record of a chunk full of edits (the preset
// chunk of the start area, about 1,900 blocks), and the whole save of one chunk file including
// the atomic replace.

#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "persistence/SavePresets.h"
#include "persistence/Serialization.h"
#include "world/Chunk.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const WorldPos kOrigin{0, 0, 10};

void EncodeChunk(benchmark::State& state) {
    Save save = SavePresets::BuildChunk(kOrigin);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = Serialization::Encode(save);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.counters["blocks"] = static_cast<double>(save.blocks.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(EncodeChunk)->Unit(benchmark::kMicrosecond);

void DecodeChunk(benchmark::State& state) {
    auto bytes = Serialization::Encode(SavePresets::BuildChunk(kOrigin));
    for (auto _ : state) {
        auto save = Serialization::Decode(bytes, "bench");
        benchmark::DoNotOptimize(save->blocks.data());
    }
}
BENCHMARK(DecodeChunk)->Unit(benchmark::kMicrosecond);

// Collect, encode, write a temporary file, flush it to the device, rename it over the old one.
void SaveChunkFile(benchmark::State& state) {
    auto root =
        std::filesystem::temp_directory_path() / ("hh-bench-saves-" + std::to_string(::getpid()));
    engine::Paths::SetRoot(root);
    RuVoxel::Chunk chunk;
    chunk.worldPos = kOrigin;
    Save save = SavePresets::BuildChunk(kOrigin);
    for (auto& [key, block] : save.blocks)
        chunk.blocks[static_cast<std::size_t>(RuVoxel::Chunk::Index(key.x, key.y, key.z))] = block;
    for (auto _ : state)
        Serialization::SaveChunk(chunk);
    std::filesystem::remove_all(root);
}
BENCHMARK(SaveChunkFile)->Unit(benchmark::kMicrosecond);

} // namespace
