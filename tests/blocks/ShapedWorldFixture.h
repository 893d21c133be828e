#pragma once

#include "blocks/BlockFence.h"
#include "blocks/Facing.h"
#include "blocks/PlayerLocator.h"
#include "blocks/ShapedBlockTemplates.h"
#include "world/WorldFixture.h"

// The world fixture with the block models registered, a heading the test chooses and an empty
// fence list.
class ShapedWorldTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ShapedBlockTemplates::RegisterMissing();
        BlockFence::ClearFences();
        Facing::SetHeadingSource(nullptr);
        PlayerLocator::SetPositionSource(nullptr);
    }
    void TearDown() override {
        BlockFence::ClearFences();
        Facing::SetHeadingSource(nullptr);
        PlayerLocator::SetPositionSource(nullptr);
        WorldTest::TearDown();
    }

    static void Heading(float yaw) {
        Facing::SetHeadingSource([yaw] { return yaw; });
    }
};
