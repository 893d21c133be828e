// Writing and reading a 500-block chunk file and a 21-creature file, beside the platform's own
// formatter (Mono, through the C# peer) timed on the same graphs in the same run.

#include "../tests/serialization/PeerModel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using namespace engine::nrbf;

void Write(benchmark::State& state, const peer::Save& save) {
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        WriteObject(peer::Registry(), save, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void Read(benchmark::State& state, const peer::Save& save) {
    std::vector<std::uint8_t> bytes = WriteObject(peer::Registry(), save);
    for (auto _ : state) {
        Loaded<peer::Save> loaded = ReadObject<peer::Save>(peer::Registry(), bytes);
        benchmark::DoNotOptimize(loaded.object.get());
    }
}

void BM_WriteChunk(benchmark::State& state) {
    Write(state, peer::ChunkScenario());
}
void BM_ReadChunk(benchmark::State& state) {
    Read(state, peer::ChunkScenario());
}
void BM_WriteCreatures(benchmark::State& state) {
    Write(state, peer::CreaturesScenario());
}
void BM_ReadCreatures(benchmark::State& state) {
    Read(state, peer::CreaturesScenario());
}
BENCHMARK(BM_WriteChunk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadChunk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteCreatures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadCreatures)->Unit(benchmark::kMicrosecond);

std::string PeerPath() {
    if (const char* path = std::getenv("HH_PEER")) {
        return path;
    }
    return (std::filesystem::canonical("/proc/self/exe").parent_path() /
            "../tests/serialization/peer/peer.exe")
        .string();
}

template <class F>
double MicrosecondsPer(int iterations, F&& run) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) {
        run();
    }
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / iterations;
}

// One Mono run ("peer bench") against our own timings taken right after it; counters give
// microseconds per file and how many times faster we are.
void BM_AgainstMono(benchmark::State& state) {
    std::string command = "mono '" + PeerPath() + "' bench 200";
    std::string output;
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            state.SkipWithError("cannot run mono");
            return;
        }
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        if (pclose(pipe) != 0) {
            state.SkipWithError("the peer failed; build the tests first");
            return;
        }
    }
    std::istringstream lines(output);
    std::string name;
    double size = 0, monoWrite = 0, monoRead = 0;
    while (lines >> name >> size >> monoWrite >> monoRead) {
        peer::Save save = peer::BuildScenario(name);
        std::vector<std::uint8_t> bytes = WriteObject(peer::Registry(), save);
        double write = MicrosecondsPer(2000, [&] {
            std::vector<std::uint8_t> out;
            WriteObject(peer::Registry(), save, out);
            benchmark::DoNotOptimize(out.data());
        });
        double read = MicrosecondsPer(2000, [&] {
            auto loaded = ReadObject<peer::Save>(peer::Registry(), bytes);
            benchmark::DoNotOptimize(loaded.object.get());
        });
        state.counters[name + "_mono_write_us"] = monoWrite;
        state.counters[name + "_mono_read_us"] = monoRead;
        state.counters[name + "_write_us"] = write;
        state.counters[name + "_read_us"] = read;
        state.counters[name + "_write_x"] = monoWrite / write;
        state.counters[name + "_read_x"] = monoRead / read;
        peer::BreakLinks(save);
    }
}
BENCHMARK(BM_AgainstMono)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
