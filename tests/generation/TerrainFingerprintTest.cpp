#include "GenerationFixture.h"

#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

using RuVoxel::Chunk;

namespace {

// 64-bit FNV-1a: simple, and the same on every machine.
class Fingerprint {
public:
    void Mix(std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash_ ^= (value >> (8 * byte)) & 0xff;
            hash_ *= 0x100000001b3ull;
        }
    }
    void Mix(std::string_view text) {
        for (char c : text) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ull;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// A cell's kind by its class name, which stays put from build to build; a cell left empty is
// not the same as a cell holding air.
std::uint64_t KindOf(const BlockRef& block) {
    static std::unordered_map<const std::type_info*, std::uint64_t> kinds;
    if (!block)
        return 0;
    const std::type_info& type = typeid(*block);
    auto [found, added] = kinds.try_emplace(&type, 0);
    if (added) {
        Fingerprint name;
        name.Mix(std::string_view(type.name()));
        found->second = name.value();
    }
    return found->second;
}

void MixChunk(Fingerprint& print, const Chunk& chunk) {
    print.Mix(static_cast<std::uint64_t>(chunk.maxHeight));
    for (const auto& row : chunk.BlockHeights)
        for (int height : row)
            print.Mix(static_cast<std::uint64_t>(height));
    for (int y = 0; y < Chunk::chunkSizeY; ++y)
        for (int x = 0; x < Chunk::chunkSizeX; ++x)
            for (int z = 0; z < Chunk::chunkSizeZ; ++z)
                print.Mix(KindOf(chunk.Peek(x, y, z)));
}

} // namespace

// A save keeps only the cells a player changed; every other cell comes back from the generator,
// so the generator must go on making exactly the world it made when the save was written. The
// fingerprints were taken from the generator before any work on its speed: they cover every
// cell's kind, the heights that bound meshing, and the random draws each chunk takes (a draw
// after each chunk lands elsewhere if a chunk took one more or one fewer), over 11 x 11 chunks of
// sea, coast, hills, lava plateaus, trees and caves for each seed.
TEST_F(GenerationTest, TheWorldOfASeedStaysExactlyAsItWasGenerated) {
    const struct {
        std::uint64_t seed;
        int east; // where the area starts, so each seed sees other land too
        std::uint64_t fingerprint;
    } cases[] = {
        {1, 0, 10125313358463896285ull},
        {20261223, 1000, 3682785825714417749ull},
        {987654321, -2000, 8712261467743027294ull},
    };
    for (const auto& [seed, east, expected] : cases) {
        engine::Random::InitState(seed);
        Fingerprint print;
        for (int x = -100; x <= 100; x += 20)
            for (int z = -100; z <= 100; z += 20) {
                MixChunk(print, Generate(east + x, z));
                print.Mix(static_cast<std::uint64_t>(engine::Random::Range(0, 1 << 30)));
            }
        EXPECT_EQ(print.value(), expected) << "seed " << seed;
    }
}
