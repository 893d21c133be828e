// The game's save records take the codec's direct writer, and it writes the very bytes the
// graph path writes.

#include "engine/serialization/ObjectCodec.h"
#include "persistence/SaveFixture.h"
#include "persistence/SavePresets.h"
#include "persistence/SavedClasses.h"
#include "persistence/Serialization.h"

#include <gtest/gtest.h>

namespace {

using SaveDirectWriteTest = SaveTest;

TEST_F(SaveDirectWriteTest, SaveRecordsWriteDirectlyWithTheGraphPathsBytes) {
    const engine::nrbf::ClassRegistry& registry = SavedClasses::Registry();
    registry.Seal();
    EXPECT_TRUE(registry.WritesDirectly());

    std::vector<Save> records;
    records.push_back(SavePresets::BuildDragons());
    for (const WorldPos& origin : SavePresets::ChunkOrigins())
        records.push_back(SavePresets::BuildChunk(origin));
    for (const Save& record : records) {
        std::vector<std::uint8_t> viaGraph;
        engine::nrbf::WriteGraph(engine::nrbf::EncodeGraph(registry, record), viaGraph);
        EXPECT_EQ(Serialization::Encode(record), viaGraph);
    }
}

} // namespace
