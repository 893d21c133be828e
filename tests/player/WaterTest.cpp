#include "PlayerFixture.h"
#include "blocks/BlockWater.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ImageEffects.h"
#include "game/AudioManager.h"
#include "game/GameAudioController.h"

#include <algorithm>
#include <vector>

// Swimming, the water line's two heights, and what leaving the water does. The sea is laid as
// the terrain lays it: a sheet of water at the water line (10) over open space down to the
// ground, well below, so the player floats where it is put.
class WaterTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Ground(4);
        for (int x = -10; x < 10; ++x)
            for (int z = -10; z < 10; ++z)
                world->SetBlock(x, 10, z, MakeRef<BlockWater>());
        Rebuild();
        engine::GameObject* sounds = engine::GameObject::Create("Sounds");
        sounds->AddComponent<engine::AudioSource>();
        sounds->AddComponent<engine::AudioSource>();
        pool = &sounds->AddComponent<AudioManager>();
        auto& controller = sounds->AddComponent<GameAudioController>();
        // Long enough that every play in the test would still hold a pooled source.
        exitSound = engine::AudioClip::Create("exit", std::vector<float>(44100 * 5, 0.1f), 44100);
        enterSound = engine::AudioClip::Create("enter", std::vector<float>(44100 * 5, 0.1f), 44100);
        controller.LeaveWater = exitSound;
        controller.EnterWater = enterSound;
        RunFrames(1);
    }
    int Holding(const std::shared_ptr<engine::AudioClip>& clip) const {
        return static_cast<int>(std::count_if(
            pool->pooledSources.begin(), pool->pooledSources.end(),
            [&](const engine::AudioSource* s) { return s->clip() == clip && s->isPlaying(); }));
    }
    engine::ColorTintEffect& tint() const { return *movement->colorCorrection; }
    engine::WaterDropsEffect& drops() const { return *movement->waterDrop; }

    AudioManager* pool = nullptr;
    std::shared_ptr<engine::AudioClip> exitSound;
    std::shared_ptr<engine::AudioClip> enterSound;
};

TEST_F(WaterTest, SwimmingStartsAtTheWaterLineAndTheTintHalfABlockBelowIt) {
    struct Case {
        float y;
        bool swim;
        bool tint;
    };
    const Case cases[] = {{10.2f, false, false}, {9.8f, true, false}, {9.3f, true, true}};
    for (Case c : cases) {
        SCOPED_TRACE(c.y);
        Put({0.0f, c.y, 0.0f});
        RunFrames(2);
        EXPECT_EQ(movement->swim, c.swim);
        EXPECT_EQ(tint().enabled(), c.tint);
        EXPECT_EQ(movement->waterEffect->enabled(), c.tint);
    }
}

TEST_F(WaterTest, AJumpAtTheSurfaceLaunchesAndHoldingJumpRisesThreeFaster) {
    struct Case {
        const char* what;
        float y;
        float expected; // upward speed in the step after the press, Jump still held
    };
    const Case cases[] = {
        {"near the surface the press launches", 9.5f, 7.0f + 3.0f},
        {"deeper the press only rises", 8.5f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put({0.0f, c.y, 0.0f});
        RunFrames(2);
        movement->jumpRequest = false;
        engine::Input::SetButton("Jump", true);
        RunFrames(2); // the press is seen in the frame's update, used in the next step
        EXPECT_FLOAT_EQ(movement->moveDir.y, c.expected);
        engine::Input::SetButton("Jump", false);
        RunFrames(1);
    }
}

TEST_F(WaterTest, FlyingRisesThreeFasterWhileJumpIsHeld) {
    Ground(14);
    Put({0.0f, 25.0f, 0.0f});
    movement->fly = true;
    RunFrames(2);
    EXPECT_FLOAT_EQ(movement->moveDir.y, 0.0f);
    engine::Input::SetButton("Jump", true);
    RunFrames(2);
    EXPECT_FLOAT_EQ(movement->moveDir.y, 3.0f);
    EXPECT_GT(At().y, 25.0f);
}

TEST_F(WaterTest, LeavingTheWaterPlaysTheExitSoundOnceAndDriesTheLensInAboutTwoSeconds) {
    Put({0.0f, 9.0f, 0.0f});
    RunFrames(3);
    ASSERT_TRUE(movement->wasInWater);
    EXPECT_EQ(Holding(enterSound), 1);
    Put({0.0f, 12.0f, 0.0f});
    movement->fly = true; // stays above the water while the lens dries
    RunFrames(1);
    EXPECT_TRUE(drops().enabled());
    EXPECT_GT(drops().distortion, 4.0f) << "the fade begins in the frame the player leaves";
    EXPECT_LT(drops().distortion, 5.5f);
    int frames = 1;
    while (drops().enabled() && frames < 500) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(Holding(exitSound), 1);
    EXPECT_NEAR(frames * 0.02f, 56.0f / 30.0f, 0.05f);
    EXPECT_GE(drops().distortion, 60.0f);
}

TEST_F(WaterTest, GoingBackUnderAndOutAgainRestartsTheFadeFromFour) {
    Put({0.0f, 9.0f, 0.0f});
    RunFrames(2);
    Put({0.0f, 12.0f, 0.0f});
    movement->fly = true;
    RunFrames(30);
    ASSERT_GT(drops().distortion, 15.0f);
    Put({0.0f, 9.0f, 0.0f});
    RunFrames(2);
    EXPECT_FALSE(drops().enabled()) << "under water the drops are off";
    Put({0.0f, 12.0f, 0.0f});
    RunFrames(1);
    EXPECT_LT(drops().distortion, 5.5f);
    RunFrames(60);
    EXPECT_TRUE(drops().enabled()) << "the first fade, stopped, does not switch the new one off";
    EXPECT_EQ(Holding(exitSound), 2);
}

// Below the water line under a roof there is no water: the player falls to the floor of the
// hole with no tint, while the same depth in the open sea beside it still swims.
TEST_F(WaterTest, ADryHoleBelowTheWaterLineHasGravityAndNoTint) {
    for (int x = -3; x <= 3; ++x)
        for (int z = -3; z <= 3; ++z)
            for (int y = 5; y <= 12; ++y)
                if (std::abs(x) > 1 || std::abs(z) > 1 || y > 8)
                    Fill(x, y, z);
    Rebuild();
    Put({0.0f, 8.0f, 0.0f});
    RunFrames(50);
    EXPECT_FALSE(movement->swim);
    EXPECT_FALSE(tint().enabled());
    EXPECT_FALSE(movement->wasInWater) << "the water sounds would play";
    EXPECT_TRUE(movement->grounded()) << "it hovered in the hole";
    EXPECT_LT(At().y, 5.3f);

    Put({6.0f, 8.0f, 6.0f});
    RunFrames(50);
    EXPECT_TRUE(movement->swim);
    EXPECT_TRUE(tint().enabled());
    EXPECT_GT(At().y, 7.5f) << "in the sea the swimmer floats as before";
}

// As a child meets it: run off the island's edge with a jump into the sea, swim, turn back and
// climb out over the rim one block above the water with a single press of Jump.
TEST_F(WaterTest, AfterAJumpIntoTheSeaOnePressClimbsBackOutOverTheRim) {
    for (int x = -10; x < 10; ++x)
        for (int z = -10; z < 0; ++z)
            for (int y = 5; y <= 11; ++y)
                Fill(x, y, z);
    Rebuild();
    RunFrames(100); // the chunks' own rebuild over frames, begun with the sea, runs out
    const float onLand = Standing(11.5f);
    Put({0.0f, onLand, -4.0f});
    RunFrames(5);
    ASSERT_TRUE(movement->grounded());

    engine::Input::SetAxis("Vertical", 1.0f);
    for (int i = 0; i < 200 && At().z < -1.0f; ++i)
        RunFrames(1);
    engine::Input::SetButton("Jump", true);
    RunFrames(2);
    engine::Input::SetButton("Jump", false);
    for (int i = 0; i < 150 && !movement->swim; ++i)
        RunFrames(1);
    ASSERT_TRUE(movement->swim) << "never reached the sea";
    RunFrames(40);
    EXPECT_FALSE(movement->jumping) << "the jump into the water never ended";

    movement->playerLook.m_CharacterTargetRot =
        glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    for (int i = 0; i < 200 && At().z > 0.0f; ++i)
        RunFrames(1);
    RunFrames(10); // up against the rim
    ASSERT_TRUE(movement->swim);
    engine::Input::SetButton("Jump", true);
    RunFrames(2);
    engine::Input::SetButton("Jump", false);
    RunFrames(60);
    engine::Input::SetAxis("Vertical", 0.0f);
    RunFrames(5);
    EXPECT_FALSE(movement->swim);
    EXPECT_TRUE(movement->grounded()) << "still in the water";
    EXPECT_LT(At().z, -0.5f);
    EXPECT_NEAR(At().y, onLand, 0.1f);
}
