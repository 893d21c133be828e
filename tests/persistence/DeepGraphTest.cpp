// A stored chain of linked fences as long as a hostile file (or years of building) can make goes
// through every walk of the record codec: written, read back, written again, dumped, packed and
// freed, none of them going deeper on the stack for a longer chain.

#include "blocks/BlockFence.h"
#include "persistence/SaveDump.h"
#include "persistence/SaveFixture.h"
#include "persistence/SavePack.h"

#include <gtest/gtest.h>

namespace {

// Links `length` fences one after another from the first; all stand at one post, so every link
// is within reach and the reader keeps the whole chain.
Save FenceChain(int length) {
    Save save;
    auto first = MakeRef<BlockFence>();
    first->pos = {2, 5, 2};
    save.blocks.emplace_back(WorldPos(2, 5, 2), first);
    BlockFence* last = first.get();
    for (int i = 1; i < length; ++i) {
        auto next = MakeRef<BlockFence>();
        next->pos = {2, 5, 2};
        last->targetFence = next;
        last = next.get();
    }
    return save;
}

int ChainLength(const Save& save) {
    int length = 0;
    for (auto* fence = dynamic_cast<BlockFence*>(save.blocks.at(0).second.get()); fence;
         fence = fence->targetFence.get())
        ++length;
    return length;
}

std::vector<std::uint8_t> Written(int length) {
    Save chain = FenceChain(length);
    return Serialization::Encode(chain);
}

TEST_F(SaveTest, AMillionLinkedFencesAreWrittenReadWrittenAgainAndFreed) {
    constexpr int kChain = 1'000'000;
    std::vector<std::uint8_t> bytes = Written(kChain);
    std::string error;
    auto read = Serialization::Decode(bytes, "chain", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(ChainLength(*read), kChain);
    EXPECT_EQ(Serialization::Encode(*read), bytes);
}

// The dump and the pack build a JSON node per field, which makes a million slow under the
// sanitizers; fifty thousand is as far beyond what a recursive walk's stack holds.
TEST_F(SaveTest, ALongFenceChainIsDumpedAndPackedBackToTheSameBytes) {
    constexpr int kChain = 50'000;
    std::vector<std::uint8_t> bytes = Written(kChain);
    std::string error;
    auto dump = SaveDump::Dump(bytes, error);
    ASSERT_TRUE(dump) << error;
    ASSERT_TRUE(dump->Find("others") && dump->Find("others")->AsArray());
    EXPECT_EQ(dump->Find("others")->AsArray()->size(), static_cast<std::size_t>(kChain - 1));
    auto packed = SavePack::Pack(*dump, error);
    ASSERT_TRUE(packed) << error;
    EXPECT_EQ(*packed, bytes);
}

} // namespace
