/*
 * Checks how LoadChunks streams chunks in and out around a moving viewpoint. A find step scans a
 * window of the nearest-first offset table and queues a missing chunk, a build step creates the
 * queued chunk with its neighbours, and a periodic unload step drops distant ones. The tests call
 * these steps singly or through OnUpdate, and set the streamer's counters directly to reach a
 * given state. The loading overlay shares the static Loading::Showing flag with the streamer, so
 * the fixture raises it before the overlay starts.
 */
#include "generation/LoadChunks.h"

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "game/Loading.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <unistd.h>

#include <filesystem>
#include <set>
#include <vector>

using RuVoxel::Chunk;

namespace {

int IndexOf(const WorldPos& offset) {
    const auto& table = LoadChunks::chunkOffsets();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == offset)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Streaming over a world whose chunks stay empty (no generator), with the viewpoint on the
// streamer's own object and a loading overlay in the scene.
class LoadChunksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("hh-streaming-" + std::to_string(::getpid()) + "-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name, before the preferences are
        // read from this root.
        std::filesystem::remove_all(folder);
        engine::Paths::SetRoot(folder);
        engine::Preferences::Reset();
        world = &engine::GameObject::Create("World")->AddComponent<World>();
        viewpoint = engine::GameObject::Create("Viewpoint");
        streamer = &viewpoint->AddComponent<LoadChunks>();
        streamer->world = world;
        Loading::Showing = true;
        auto* overlay = engine::GameObject::Create("Loading");
        panel = engine::GameObject::Create("Panel", overlay);
        overlay->AddComponent<Loading>().loadingPanel = panel;
        RunFrames(1); // starts the overlay
    }
    void TearDown() override {
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        std::filesystem::remove_all(folder);
    }
    void MoveTo(float x, float y, float z) { viewpoint->transform().SetPosition({x, y, z}); }
    bool Has(int x, int z) const { return world->GetChunk(x, 0, z) != nullptr; }

    // One find step; the offset index of the candidate it queued, or -1 when it queued none.
    int Find() {
        // A find step reports nothing itself, so growth of the build list is the sign that it
        // queued a candidate.
        std::size_t before = streamer->buildList.size();
        streamer->FindChunksToLoad();
        if (streamer->buildList.size() == before)
            return -1;
        const WorldPos& queued = streamer->buildList.back();
        glm::vec3 p = viewpoint->transform().position();
        // Rounds down rather than towards zero, as chunks left of the origin need: -3 gives -1 and
        // so origin -10, where a plain cast would give 0.
        int cx = static_cast<int>(std::floor(p.x / 10.0f)) * 10;
        int cz = static_cast<int>(std::floor(p.z / 10.0f)) * 10;
        return IndexOf({(queued.x - cx) / 10, 0, (queued.z - cz) / 10});
    }

    std::filesystem::path folder;
    World* world = nullptr;
    engine::GameObject* viewpoint = nullptr;
    engine::GameObject* panel = nullptr;
    LoadChunks* streamer = nullptr;
};

TEST(ChunkOffsetsTest, NearestFirstTiesByXThenZ) {
    const auto& table = LoadChunks::chunkOffsets();
    // 193 is the number of whole-number points strictly inside a circle of radius 8: 197 within or
    // on it, less the four on the axes at exactly 8. With the bound and the distinctness checked
    // below, this count proves that the table has no gaps.
    ASSERT_EQ(table.size(), 193u);
    const WorldPos first[] = {{0, 0, 0},   {-1, 0, 0}, {0, 0, -1}, {0, 0, 1},  {1, 0, 0},
                              {-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {1, 0, 1},  {-2, 0, 0},
                              {0, 0, -2},  {0, 0, 2},  {2, 0, 0},  {-2, 0, -1}};
    for (std::size_t i = 0; i < std::size(first); ++i)
        EXPECT_EQ(table[i], first[i]) << "entry " << i;
    // The farthest entries are at 36 + 25 = 61, since neither 62 nor 63 is a sum of two squares;
    // (6, 5) comes last among them by x, then z.
    EXPECT_EQ(table.back(), WorldPos(6, 0, 5));
    std::set<std::pair<int, int>> seen;
    for (const WorldPos& offset : table) {
        EXPECT_LT(offset.x * offset.x + offset.z * offset.z, 64);
        EXPECT_EQ(offset.y, 0);
        seen.insert({offset.x, offset.z});
    }
    EXPECT_EQ(seen.size(), 193u);
    // The first 65 (divider 3): everything within 18 and four of the entries at 20.
    int beyond = 0;
    // 61 points have a squared distance of 18 or less, so a cut at 65 falls in the middle of the
    // eight at 20 and depends on the tie order.
    for (int i = 0; i < 65; ++i)
        beyond += table[static_cast<std::size_t>(i)].x * table[static_cast<std::size_t>(i)].x +
                      table[static_cast<std::size_t>(i)].z * table[static_cast<std::size_t>(i)].z >
                  18;
    EXPECT_EQ(beyond, 4);
    EXPECT_EQ(table[64], WorldPos(-2, 0, 4));
    // Index 96 is the last one built with divider 2, and it closes the ring at 29 exactly: 97
    // points lie within it.
    EXPECT_EQ(table[96].x * table[96].x + table[96].z * table[96].z, 29);
}

TEST_F(LoadChunksTest, FirstFrameBuildsTheGroupAroundTheViewpointsChunkOnTheGround) {
    // x 25 falls in the chunk at 20 and z -3 in the one at -10, so the group spans 10 to 30 and
    // -20 to 0. The height of 300 must play no part.
    MoveTo(25.0f, 300.0f, -3.0f);
    streamer->OnUpdate(0.02f);
    EXPECT_EQ(world->chunks.size(), 9u);
    for (int x : {10, 20, 30})
        for (int z : {-20, -10, 0})
            EXPECT_TRUE(world->chunks.contains({x, 0, z})) << x << "," << z;
    // Offset (-2, 0) is the chunk at (0, -10). Its group covers x from -10 to 10, and the column
    // at 10 already stands, so six chunks are new.
    streamer->OnUpdate(0.02f);
    EXPECT_EQ(world->chunks.size(), 15u) << "the next frame builds around offset (-2, 0)";
    EXPECT_TRUE(Has(-10, -20));
}

TEST_F(LoadChunksTest, DividerLimitsTheOffsetsBuiltWhileTheScanWalksTheWholeTable) {
    // The limit is 193 / divider rounded up: 193 / 3 = 64.3 gives 65. The last two dividers, 0 and
    // a huge one, must fall back to the whole table.
    struct Case {
        float divider;
        int limit;
    } cases[] = {{1.0f, 193}, {2.0f, 97}, {3.0f, 65}, {0.0f, 193}, {1e30f, 193}};
    for (const Case& c : cases) {
        std::vector<WorldPos> loaded;
        // The origins are copied first because destroying a chunk changes the map being walked.
        for (const auto& [origin, chunk] : world->chunks)
            loaded.push_back(origin);
        for (const WorldPos& origin : loaded)
            world->DestroyChunk(origin.x, origin.y, origin.z);
        streamer->scanStart = 0;
        streamer->firstPassDone = false;
        engine::Preferences::SetFloat(LoadChunks::dividerKey, c.divider);
        int idle = 0, highest = -1;
        while (!streamer->firstPassDone) {
            int index = Find();
            if (index < 0)
                ++idle;
            highest = std::max(highest, index);
            streamer->LoadAndBuildChunks();
        }
        EXPECT_LT(highest, c.limit) << "divider " << c.divider;
        // Windows of ten over 193 entries make 20, the last one short; the count stays 20 even
        // when the divider leaves the later windows nothing to build.
        EXPECT_EQ(idle, 20) << "one idle step per window of ten";
        for (int i = 0; i < c.limit; ++i) {
            const WorldPos& o = LoadChunks::chunkOffsets()[static_cast<std::size_t>(i)];
            ASSERT_TRUE(Has(o.x * 10, o.z * 10)) << "offset " << i;
        }
        const WorldPos& last = LoadChunks::chunkOffsets().back();
        EXPECT_EQ(Has(last.x * 10, last.z * 10), c.limit == 193);
    }
}

TEST_F(LoadChunksTest, ScanResumesAtItsWindowAfterTheViewpointMoves) {
    while (!streamer->firstPassDone) {
        Find();
        streamer->LoadAndBuildChunks();
    }
    for (int window = 0; window < 10; ++window)
        EXPECT_EQ(Find(), -1);
    // The first pass left the scan at 0, and ten idle windows of ten moved it to 100. After the
    // jump, entry 100 is therefore queued before the nearer missing ones.
    ASSERT_EQ(streamer->scanStart, 100);
    MoveTo(400.0f, 0.0f, 0.0f); // nothing is loaded there
    EXPECT_EQ(Find(), 100);
}

TEST_F(LoadChunksTest, UnloadsChunksFartherThan150UnitsHorizontally) {
    world->CreateChunk(0, 0, 0);
    world->CreateChunk(-10, 0, 0);
    // Distance runs from the chunk's origin corner, and exactly 150 is kept: 90 and 120 make 150,
    // while -120.01 is just past it. The chunk at -10 is at least 156 away in these cases, so it
    // goes in the first and stays gone.
    struct Case {
        glm::vec3 viewpoint;
        bool kept;
    } cases[] = {{{150.0f, 900.0f, 0.0f}, true},
                 {{150.01f, 0.0f, 0.0f}, false},
                 {{90.0f, 0.0f, 120.0f}, true},
                 {{90.0f, 0.0f, -120.01f}, false}};
    for (const Case& c : cases) {
        if (!Has(0, 0))
            world->CreateChunk(0, 0, 0);
        MoveTo(c.viewpoint.x, c.viewpoint.y, c.viewpoint.z);
        // Ten is the count at which the unload step is due; without it DeleteChunks would not act
        // on this call.
        streamer->unloadCounter = 10;
        EXPECT_TRUE(streamer->DeleteChunks());
        EXPECT_EQ(Has(0, 0), c.kept) << c.viewpoint.x << "," << c.viewpoint.z;
        EXPECT_FALSE(Has(-10, 0));
        EXPECT_EQ(streamer->unloadCounter, 0);
    }
}

TEST_F(LoadChunksTest, TenFramesStreamAndTheEleventhOnlyUnloads) {
    for (int frame = 1; frame <= 10; ++frame) {
        streamer->OnUpdate(0.02f);
        EXPECT_EQ(streamer->unloadCounter, frame);
    }
    std::size_t loaded = world->chunks.size();
    int scanStart = streamer->scanStart;
    // A job queued by hand shows whether the eleventh frame builds: it must still be waiting after
    // that frame and be done after the twelfth.
    streamer->buildList.push_back({500, 0, 500});
    streamer->OnUpdate(0.02f);
    EXPECT_EQ(streamer->unloadCounter, 0);
    EXPECT_EQ(world->chunks.size(), loaded);
    EXPECT_EQ(streamer->scanStart, scanStart);
    EXPECT_EQ(streamer->buildList.size(), 1u);
    streamer->OnUpdate(0.02f);
    EXPECT_TRUE(Has(500, 500));
}

TEST_F(LoadChunksTest, OverlayHidesOnlyAfterTheFirstFullSweep) {
    int frames = 0;
    while (Loading::Showing) {
        // Checked ahead of each update, so the overlay has to be released in the same update that
        // completes the sweep.
        ASSERT_FALSE(streamer->firstPassDone) << "the sweep ended but the overlay stayed";
        streamer->OnUpdate(0.02f);
        ASSERT_LT(++frames, 1000);
    }
    EXPECT_TRUE(streamer->firstPassDone);
    EXPECT_TRUE(streamer->buildList.empty());
    for (const WorldPos& offset : LoadChunks::chunkOffsets())
        ASSERT_TRUE(Has(offset.x * 10, offset.z * 10));
    EXPECT_TRUE(panel->activeSelf());
    RunFrames(60, 0.02f); // the panel goes a second later
    EXPECT_FALSE(panel->activeSelf());
}

// A viewpoint beyond any reachable world (near the ends of an int, or not a number) builds
// nothing rather than overflowing the chunk arithmetic.
TEST_F(LoadChunksTest, AViewpointOutsideTheWorldBuildsNothing) {
    for (float far : {2.2e9f, -2.2e9f, 1e30f, NAN, INFINITY}) {
        SCOPED_TRACE(far);
        // Each bad value is tried on x and then on z, with an ordinary number on the other axis,
        // so both conversions are covered.
        MoveTo(far, 0.0f, 5.0f);
        streamer->OnUpdate(0.02f);
        MoveTo(5.0f, 0.0f, far);
        streamer->OnUpdate(0.02f);
    }
    EXPECT_TRUE(world->chunks.empty());
    // Up to ten frames may have been counted above, five values on two axes, so the next update
    // can be the unload one and streaming may need a second.
    MoveTo(5.0f, 0.0f, 5.0f);
    streamer->OnUpdate(0.02f); // the unload step, at most
    streamer->OnUpdate(0.02f);
    EXPECT_GE(world->chunks.size(), 9u);
}
