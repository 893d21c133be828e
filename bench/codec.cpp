// Writing and reading a 500-block chunk file and a 21-creature file, and the game's own chunk
// files as the game reads and writes them, beside the platform's own formatter (Mono, through the
// C# peer) timed on the same graphs and the same bytes in the same run.

#include "../tests/serialization/PeerModel.h"
#include "blocks/BlockDoor.h"
#include "blocks/BlockFence.h"
#include "blocks/BlockFire.h"
#include "blocks/BlockStairs.h"
#include "blocks/BlockTorch.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/StartTileBlocks.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "generation/TerrainGen.h"
#include "generation/WorldTemplates.h"
#include "persistence/SavePresets.h"
#include "persistence/SavedClasses.h"
#include "persistence/Serialization.h"
#include "world/BlockAir.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine::nrbf;

// The start chunk's file after a short game: the terrain generated, the preset garden laid over
// it, then a wall of wool in every colour, a staircase, a fenced pen (meshed, so its posts link
// up), a door, torches, flowers, a fire that burnt on and a few holes dug, saved by the world.
// Also the preset of the same chunk, as a new world reads it; the file of a generated chunk
// where a small hut was built; and that of one built up from the ground to the sky.
struct GameFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
    // The game's objects the bytes hold, for the game to write; the game's read gives the same
    // but for the rings that linked fence posts make, which it cuts.
    std::shared_ptr<const Save> record;
    std::size_t blocks = 0;
};

void Play(World& world, engine::Engine& engine) {
    const int ground = SavePresets::groundHeight;
    for (int x = 0; x < 10; ++x)
        for (int y = ground + 1; y <= ground + 6; ++y)
            world.SetBlockFromUser(x, y, 19, MakeRef<BlockWool>(x % 6, 14 + y % 4));
    for (int step = 0; step < 6; ++step)
        world.SetBlockFromUser(1, ground + 1 + step, 13 + step, MakeRef<BlockStairs>());
    for (int x = 0; x < 3; ++x)
        for (int z = 11; z < 17; ++z)
            if (x == 0 || z == 11 || z == 16)
                world.SetBlockFromUser(x, ground + 1, z, MakeRef<BlockFence>());
    world.SetBlockFromUser(8, ground + 1, 12, MakeRef<BlockDoor>());
    for (int z = 11; z < 19; z += 2)
        world.SetBlockFromUser(9, ground + 1, z, MakeRef<BlockTorch>());
    for (int z = 17; z < 19; ++z)
        world.SetBlockFromUser(8, ground + 1, z, MakeRef<BlockRose>());
    world.SetBlockFromUser(2, ground + 2, 18, MakeRef<BlockFire>(MakeRef<BlockWood>()));
    for (int x = 6; x < 9; ++x)
        world.SetBlockFromUser(x, ground, 18, MakeRef<BlockAir>());
    for (int frame = 0; frame < 3; ++frame)
        engine.Frame(0.02f);
}

// A hut of a few dozen blocks in the chunk east of the start: walls of planks, a glass window,
// a door and a roof.
void BuildHut(World& world, engine::Engine& engine) {
    const int floor = 50;
    for (int x = 12; x < 16; ++x)
        for (int z = 12; z < 16; ++z) {
            world.SetBlockFromUser(x, floor + 3, z, MakeRef<BlockRoof>());
            if (x != 12 && x != 15 && z != 12 && z != 15)
                continue;
            for (int y = floor; y < floor + 3; ++y)
                world.SetBlockFromUser(x, y, z,
                                       y == floor + 1 && x == 13 ? BlockRef(MakeRef<BlockGlass>())
                                                                 : BlockRef(MakeRef<BlockWood>()));
        }
    world.SetBlockFromUser(14, floor, 12, MakeRef<BlockDoor>());
    engine.Frame(0.02f);
}

// The chunk west of the start built up layer by layer over its whole area, up to the sky: wool
// in every colour, stone, glass, stairs, fences (meshed, so they link), torches and flowers.
void BuildTower(World& world, engine::Engine& engine) {
    for (int y = 20; y < 70; ++y)
        for (int x = -10; x < 0; ++x)
            for (int z = 10; z < 20; ++z) {
                const int kind = (x + z + y) % 8;
                BlockRef block;
                switch (y % 5) {
                case 0:
                    block = MakeRef<BlockWool>((x + 10 + z) % 6, 14 + y % 4);
                    break;
                case 1:
                    block = kind < 6 ? BlockRef(MakeRef<BlockStoneBrick>())
                                     : BlockRef(MakeRef<BlockGlass>());
                    break;
                case 2:
                    block = kind < 2 ? BlockRef(MakeRef<BlockStairs>())
                                     : BlockRef(MakeRef<BlockWood>());
                    break;
                case 3:
                    block = kind < 3 ? BlockRef(MakeRef<BlockFence>())
                                     : BlockRef(MakeRef<BlockCrate>());
                    break;
                default:
                    block = kind == 0   ? BlockRef(MakeRef<BlockTorch>())
                            : kind == 1 ? BlockRef(MakeRef<BlockRose>())
                                        : BlockRef(MakeRef<BlockSand>());
                    break;
                }
                world.SetBlockFromUser(x, y, z, std::move(block));
            }
    for (int frame = 0; frame < 3; ++frame)
        engine.Frame(0.02f);
}

std::vector<GameFile> BuildGameFiles() {
    const WorldPos origin{0, 0, 10};
    const auto root =
        std::filesystem::temp_directory_path() / ("hh-bench-codec-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    engine::Paths::SetRoot(root);
    engine::Preferences::Reset();
    std::vector<GameFile> files;
    {
        engine::Engine engine;
        World& world = engine::GameObject::Create("World")->AddComponent<World>();
        world.generateChunk = TerrainGen::Generate;
        WorldTemplates::Configure(world, *engine::GameObject::Create("Template voxels"));
        Serialization::ConnectWorld(world);
        for (int x = -10; x <= 10; x += 10)
            for (int z = 0; z <= 20; z += 10)
                world.CreateChunk(x, 0, z);
        engine.Frame(0.02f);
        Play(world, engine);
        BuildHut(world, engine);
        BuildTower(world, engine);
        world.SaveAll();
        auto saved = [&](const char* name, WorldPos chunk) {
            const auto path =
                Serialization::SaveLocation(world.worldName) / Serialization::FileName(chunk);
            files.push_back({name, engine::ReadRegularFile(path, 64 << 20).bytes, nullptr});
        };
        saved("played_chunk", origin);
        files.push_back(
            {"preset_chunk", Serialization::Encode(SavePresets::BuildChunk(origin)), nullptr});
        saved("small_chunk", {10, 0, 10});
        saved("large_chunk", {-10, 0, 10});
        BlockFence::ClearFences();
    }
    for (GameFile& file : files) {
        auto save = Serialization::Decode(file.bytes, file.name);
        file.blocks = save ? save->blocks.size() : 0;
        // The objects as the file holds them, fence rings and all (the world that wrote them
        // unlinks its posts as it goes); written again they must give the same bytes, or the
        // comparison is not on the same file.
        auto stored = ReadObject<Save>(SavedClasses::Registry(), file.bytes);
        file.record = std::move(stored.object);
        if (!save || !file.record || Serialization::Encode(*file.record) != file.bytes)
            file.bytes.clear();
    }
    std::filesystem::remove_all(root);
    engine::Paths::ResetToDefaults();
    // HH_BENCH_CODEC_FILES=DIR keeps the files, to compare what two builds write.
    if (const char* keep = std::getenv("HH_BENCH_CODEC_FILES")) {
        for (const GameFile& file : files) {
            FILE* out =
                std::fopen((std::filesystem::path(keep) / (file.name + ".bin")).c_str(), "wb");
            if (out) {
                std::fwrite(file.bytes.data(), 1, file.bytes.size(), out);
                std::fclose(out);
            }
        }
    }
    return files;
}

const std::vector<GameFile>& GameFiles() {
    static const std::vector<GameFile> files = BuildGameFiles();
    return files;
}

const GameFile* UsableGameFile(benchmark::State& state, std::size_t index) {
    const GameFile& file = GameFiles()[index];
    if (file.bytes.empty()) {
        state.SkipWithError("the game's file does not read, or its record no longer writes it");
        return nullptr;
    }
    state.counters["blocks"] = static_cast<double>(file.blocks);
    state.counters["bytes"] = static_cast<double>(file.bytes.size());
    return &file;
}

// The game's whole read (graph, audit, ranges, objects, ring cut), and its write of the record.
void BM_DecodeGameChunk(benchmark::State& state) {
    const GameFile* file = UsableGameFile(state, static_cast<std::size_t>(state.range(0)));
    if (!file)
        return;
    for (auto _ : state) {
        auto save = Serialization::Decode(file->bytes, "bench");
        benchmark::DoNotOptimize(save->blocks.data());
    }
}
void BM_EncodeGameChunk(benchmark::State& state) {
    const GameFile* file = UsableGameFile(state, static_cast<std::size_t>(state.range(0)));
    if (!file)
        return;
    for (auto _ : state) {
        auto bytes = Serialization::Encode(*file->record);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_DecodeGameChunk)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeGameChunk)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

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

// The peer's lines "name bytes write_us read_us", or empty with `problem` set.
std::string RunPeer(const std::string& arguments, std::string& problem) {
    std::string command = "mono '" + PeerPath() + "' " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        problem = "cannot run mono";
        return {};
    }
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    if (pclose(pipe) != 0) {
        problem = "the peer failed; build the tests first";
        return {};
    }
    return output;
}

void Compare(benchmark::State& state, const std::string& name, double monoWrite, double monoRead,
             double write, double read) {
    state.counters[name + "_mono_write_us"] = monoWrite;
    state.counters[name + "_mono_read_us"] = monoRead;
    state.counters[name + "_write_us"] = write;
    state.counters[name + "_read_us"] = read;
    state.counters[name + "_write_x"] = monoWrite / write;
    state.counters[name + "_read_x"] = monoRead / read;
}

// One Mono run ("peer bench") against our own timings taken right after it; counters give
// microseconds per file and how many times faster we are.
void BM_AgainstMono(benchmark::State& state) {
    std::string output, problem;
    for (auto _ : state) {
        output = RunPeer("bench 200", problem);
    }
    if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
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
        Compare(state, name, monoWrite, monoRead, write, read);
        peer::BreakLinks(save);
    }
}

// The fastest time per file seen so far, in each direction, for one side.
struct Best {
    double write = 0;
    double read = 0;

    void Take(double w, double r) {
        write = write == 0 ? w : std::min(write, w);
        read = read == 0 ? r : std::min(read, r);
    }
};

// The game's whole read (Serialization::Decode) and its write of the record (Encode), timed as
// the peer times Mono: the fastest of five rounds.
void TimeGameFile(const GameFile& file, Best& best) {
    for (int round = 0; round < 5; ++round) {
        double write = MicrosecondsPer(200, [&] {
            auto bytes = Serialization::Encode(*file.record);
            benchmark::DoNotOptimize(bytes.data());
        });
        double read = MicrosecondsPer(200, [&] {
            auto loaded = Serialization::Decode(file.bytes, file.name);
            benchmark::DoNotOptimize(loaded->blocks.data());
        });
        best.Take(write, read);
    }
}

// The game's own chunk files, the same bytes for both: Mono reads each file and writes what it
// read, and the game does the same. The two take turns three times and each keeps its best, so
// that a busy moment on a shared machine is not counted against one side only.
void BM_GameFilesAgainstMono(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("hh-bench-codec-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string arguments = "bench-files 20";
    for (const GameFile& file : GameFiles()) {
        if (file.bytes.empty()) {
            state.SkipWithError("the game's file does not read, or its record no longer writes it");
            return;
        }
        const auto path = folder / (file.name + ".bin");
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(file.bytes.data(), 1, file.bytes.size(), out);
        std::fclose(out);
        arguments += " '" + path.string() + "'";
    }
    std::map<std::string, Best> mono, game;
    std::string problem;
    for (auto _ : state) {
        for (int turn = 0; turn < 3 && problem.empty(); ++turn) {
            std::istringstream lines(RunPeer(arguments, problem));
            std::string name;
            double size = 0, monoWrite = 0, monoRead = 0;
            while (lines >> name >> size >> monoWrite >> monoRead) {
                mono[name].Take(monoWrite, monoRead);
            }
            for (const GameFile& file : GameFiles()) {
                TimeGameFile(file, game[file.name]);
            }
        }
    }
    std::filesystem::remove_all(folder);
    if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (const GameFile& file : GameFiles()) {
        if (!mono.contains(file.name)) {
            state.SkipWithError(("the peer did not time " + file.name).c_str());
            return;
        }
        const Best& m = mono[file.name];
        const Best& g = game[file.name];
        state.counters[file.name + "_blocks"] = static_cast<double>(file.blocks);
        Compare(state, file.name, m.write, m.read, g.write, g.read);
    }
}
BENCHMARK(BM_GameFilesAgainstMono)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgainstMono)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
