/*
 * Checks which block the highlight box marks as the player's aim moves between two blocks, A and
 * B. The highlight looks only on every framesBetweenLooks-th frame, so the tests aim, run that
 * many frames to include one look, and compare the box's position with a cell centre. Several
 * tests put the box on A first, so that a move to B, or the lack of one, can be seen.
 */
#include "blocks/BlockWater.h"
#include "player/BuildingFixture.h"
#include "player/HighlightBlock.h"
#include "world/SharedBlock.h"

namespace {

// Two blocks on the ground in front of the player, A at (0, 13, 3) and B at (2, 13, 3), and the
// highlight on the camera.
class HighlightTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        Slab(12);
        Fill(0, 13, 3);
        Fill(2, 13, 3);
        Rebuild();
        Put(StandingOn(12));
        highlight = &rig.camera->gameObject().AddComponent<HighlightBlock>();
        // The highlight creates its box and finds the camera and player during these frames; the
        // checks below depend on that.
        RunFrames(2);
        ASSERT_NE(highlight->highlight, nullptr);
        EXPECT_EQ(highlight->mainCamera, rig.camera);
        EXPECT_EQ(highlight->playerController, player);
    }
    // Runs frames until the next one is a looking frame.
    void UntilBeforeLook() {
        // The count is tested one ahead: with 10 frames between looks, it stops at frame 19,
        // because 20 is a looking frame. If the count already stands there, no frame is run.
        while ((engine::Time::frameCount() + 1) % HighlightBlock::framesBetweenLooks != 0)
            RunFrames(1);
    }
    glm::vec3 Box() const { return highlight->highlight->transform().position(); }
    bool Shown() const { return highlight->highlight->activeSelf(); }
    // A block written without rebuilding: the collider still shows what was there, as in the
    // frames between an edit and the rebuild.
    void Replace(int x, int y, int z, BlockRef block) {
        world->SetBlock(x, y, z, std::move(block));
        // Rebuilds at once, so that the collider matches the new block, unlike in
        // ReplaceKeepingCollider.
        Rebuild();
    }
    void ReplaceKeepingCollider(int x, int y, int z, BlockRef block) {
        world->SetBlock(x, y, z, std::move(block));
        // With both flags cleared, the coming frames find no chunk to rebuild, and rays still hit
        // the old block's shape while the world returns the new block.
        for (auto& [origin, chunk] : world->chunks)
            chunk->update = chunk->updateFromUser = false;
    }

    // Blocks are centred on whole coordinates, so half a unit less in z is the middle of the face
    // toward the player, where the tests aim.
    static constexpr glm::vec3 kA{0.0f, 13.0f, 3.0f};
    static constexpr glm::vec3 kB{2.0f, 13.0f, 3.0f};
    HighlightBlock* highlight = nullptr;
};

TEST_F(HighlightTest, TheBoxMovesOnTheTenthFrameOnly) {
    EXPECT_FALSE(Shown());
    AimAt(kA + glm::vec3(0.0f, 0.0f, -0.5f));
    RunFrames(HighlightBlock::framesBetweenLooks);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Box(), kA);

    RunFrames(1); // just past a looking frame
    AimAt(kB + glm::vec3(0.0f, 0.0f, -0.5f));
    UntilBeforeLook();
    EXPECT_EQ(Box(), kA) << "no look between the tenth frames";
    RunFrames(1);
    EXPECT_EQ(Box(), kB);
    // The remembered target is the very object stored in the world, not merely one of the same
    // kind.
    EXPECT_EQ(highlight->lastBlock.get(), At(2, 13, 3));
}

TEST_F(HighlightTest, SkyAirWaterAndFireLeaveTheBoxWhereItWas) {
    AimAt(kA + glm::vec3(0.0f, 0.0f, -0.5f));
    RunFrames(HighlightBlock::framesBetweenLooks);
    ASSERT_EQ(Box(), kA);

    AimAt(Eye() + glm::vec3(0.0f, 5.0f, 1.0f)); // open sky
    RunFrames(HighlightBlock::framesBetweenLooks);
    EXPECT_EQ(Box(), kA);
    EXPECT_TRUE(Shown());

    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"air",
         [&] {
             ReplaceKeepingCollider(2, 13, 3, MakeRef<BlockAir>());
         }},
        {"water",
         [&] {
             ReplaceKeepingCollider(2, 13, 3, MakeRef<BlockWater>());
         }},
        {"fire",
         [&] {
             Replace(2, 13, 3, MakeRef<BlockFire>(MakeRef<BlockWood>()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from sand at B and the box on A; otherwise a box left by the case
        // before could pass for one that stayed.
        Replace(2, 13, 3, MakeRef<BlockSand>());
        AimAt(kA + glm::vec3(0.0f, 0.0f, -0.5f));
        RunFrames(HighlightBlock::framesBetweenLooks);
        ASSERT_EQ(Box(), kA);
        c.make();
        AimAt(kB + glm::vec3(0.0f, 0.0f, -0.5f));
        engine::RayHit hit;
        // Proves that the ray reaches B, so the box stays because of the kind of block found there
        // and not because the ray missed.
        ASSERT_TRUE(highlight->RaycastForwardWithoutSelf(8.0f, hit, false)) << "B is still hit";
        RunFrames(HighlightBlock::framesBetweenLooks);
        EXPECT_EQ(Box(), kA);
        EXPECT_TRUE(Shown());
        // The list is shared by all fires, so it is emptied before the next case replaces the
        // block.
        BlockFire::FireList.clear();
    }
}

TEST_F(HighlightTest, ANewBlockInTheSameCellIsANewTarget) {
    AimAt(kB + glm::vec3(0.0f, 0.0f, -0.5f));
    RunFrames(HighlightBlock::framesBetweenLooks);
    Block* first = highlight->lastBlock.get();
    ASSERT_EQ(first, At(2, 13, 3));
    // Same cell and same kind, but a new object: the box has no reason to move, so only lastBlock
    // can show that the highlight noticed.
    Replace(2, 13, 3, MakeRef<BlockSand>());
    RunFrames(HighlightBlock::framesBetweenLooks);
    EXPECT_NE(highlight->lastBlock.get(), first);
    EXPECT_EQ(highlight->lastBlock.get(), At(2, 13, 3));
    EXPECT_EQ(Box(), kB);
}

// Generated ground shares one block object per kind: the cell, not the object, is the target.
TEST_F(HighlightTest, TwoCellsSharingOneBlockAreTwoTargets) {
    // Both cells now hold the same object, so comparing block pointers alone would show no change
    // between A and B and leave the box on A.
    Replace(0, 13, 3, SharedBlock<BlockSnow>());
    Replace(2, 13, 3, SharedBlock<BlockSnow>());
    AimAt(kA + glm::vec3(0.0f, 0.0f, -0.5f));
    RunFrames(HighlightBlock::framesBetweenLooks);
    EXPECT_EQ(Box(), kA);
    AimAt(kB + glm::vec3(0.0f, 0.0f, -0.5f));
    RunFrames(HighlightBlock::framesBetweenLooks);
    EXPECT_EQ(Box(), kB);
}

} // namespace
