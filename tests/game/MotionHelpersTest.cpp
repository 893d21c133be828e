/*
 * Runs small motion and text components on a simulated clock and compares positions, scales,
 * angles and texts with values worked out by hand. Tests on the MotionTest fixture share its
 * engine and go forward with Run, which takes a point in time and not a length, so the times
 * within a test must rise. A component is given its settings before the frames that use them.
 * Tolerances mostly allow for a frame or two of 50 ms, since changes happen at whole frames.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "game/motion/Bounce.h"
#include "game/motion/ExclamationShaker.h"
#include "game/motion/FPSDisplay.h"
#include "game/motion/Rotate.h"
#include "game/motion/ScaleBounce.h"
#include "game/motion/SetToObjectPosition.h"
#include "game/motion/TextMeshCopyText.h"
#include "game/motion/TextMeshFadeAlpha.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>

namespace {

using engine::GameObject;

// Frames of 50 ms; Run(seconds) advances the clock to that time since the fixture began.
class MotionTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.05f;

    void Run(double until, const std::function<void()>& eachFrame = {}) {
        // The half step keeps rounding in the clock from adding or losing a frame. For 0.6 the
        // last frame starts at 0.55, as 0.575 is below 0.6, and at 0.6 the loop ends. A time
        // already reached runs nothing.
        while (engine::Time::time() + kStep * 0.5 < until) {
            engine_.Frame(kStep);
            if (eachFrame)
                eachFrame();
        }
    }
    GameObject& Object(const char* name = "Object") { return *GameObject::Create(name); }

    engine::Engine engine_;
};

float RotationDegrees(const GameObject& object) {
    // The angle has no sign, so a swing to either side counts as positive.
    return glm::degrees(glm::angle(object.transform().rotation()));
}

TEST_F(MotionTest, ScaleBounceWithTheDefaultsGrowsShrinksSettlesAndPauses) {
    GameObject& object = Object();
    auto& bounce = object.AddComponent<ScaleBounce>();
    bounce.start = true;
    struct Sample {
        double time;
        float scale;
    };
    // Growing 1 to 2 over 1.2 s, shrinking to 1 over 1.2 s, 0.6 s at 1, 0.2 s of rest, again.
    const Sample samples[] = {{0.6, 1.5f}, {1.2, 2.0f}, {1.8, 1.5f}, {2.4, 1.0f}, {2.7, 1.0f},
                              {3.1, 1.0f}, {3.8, 1.5f}, {4.4, 2.0f}, {5.0, 1.5f}};
    for (const Sample& sample : samples) {
        Run(sample.time);
        // One frame changes the scale by 0.05 / 1.2, about 0.042, so 0.09 allows for two frames.
        EXPECT_NEAR(object.transform().localScale().x, sample.scale, 0.09f) << sample.time;
        EXPECT_EQ(object.transform().localScale().x, object.transform().localScale().z);
    }
}

TEST_F(MotionTest, ScaleBounceWithASmallScaleOvershootsBelowNormal) {
    GameObject& object = Object();
    auto& bounce = object.AddComponent<ScaleBounce>();
    bounce.smallScale = glm::vec3(0.5f);
    bounce.start = true;
    float smallest = 10.0f;
    // The lowest point falls between the times one could name, so the scale is looked at after
    // each frame.
    Run(2.6, [&] { smallest = std::min(smallest, object.transform().localScale().x); });
    EXPECT_NEAR(smallest, 0.5f, 1e-4f);
    Run(3.1);
    EXPECT_NEAR(object.transform().localScale().x, 1.0f, 0.05f) << "settled back to normal";
}

TEST_F(MotionTest, StopBounceFreezesAndStartBounceBeginsAfresh) {
    GameObject& object = Object();
    auto& bounce = object.AddComponent<ScaleBounce>();
    bounce.largeScale = glm::vec3(3.0f);
    Run(0.5);
    EXPECT_EQ(object.transform().localScale().x, 1.0f) << "start is off by default";

    bounce.StartBounce();
    Run(1.3);
    bounce.StopBounce();
    float frozen = object.transform().localScale().x;
    // The bounce has run for 0.8 s of its 1.2 s growth from 1 to 3, which gives about 2.3.
    EXPECT_GT(frozen, 2.0f);
    Run(4.0);
    EXPECT_EQ(object.transform().localScale().x, frozen);
    EXPECT_FALSE(bounce.bouncing());

    // A restart while a cycle runs replaces it rather than running two at once.
    bounce.StartBounce();
    Run(4.6);
    bounce.StartBounce();
    // A first cycle left running would make this 2, and both would write the scale.
    EXPECT_EQ(engine_.scheduler().runningCount(), 1u);
    Run(4.65);
    // One frame after the restart the scale is close to 1; the old cycle would have been at about
    // 2.1 by now.
    EXPECT_LT(object.transform().localScale().x, 1.3f);
}

TEST(ExclamationShakerTest, WobblesForTwoSecondsAndRestsForTwo) {
    struct Case {
        float size;
        bool wobbles;
    };
    for (const Case& c : {Case{15.0f, true}, Case{0.0f, false}}) {
        // A new engine for each case starts the clock from zero again, which the 6 s loop below
        // relies on.
        engine::Engine engine;
        GameObject& object = *GameObject::Create("Marker");
        auto& shaker = object.AddComponent<ExclamationShaker>();
        shaker.rotationSize = c.size;
        float firstShake = 0.0f, rest = 0.0f, secondShake = 0.0f;
        while (engine::Time::time() < 6.0) {
            engine.Frame(0.05f);
            double now = engine::Time::time();
            float degrees = RotationDegrees(object);
            // The shaking and resting spans are measured a little inside their 2 s limits, so that
            // a frame falling on a change is counted in neither.
            if (now < 1.9)
                firstShake = std::max(firstShake, degrees);
            else if (now > 2.1 && now < 3.9)
                rest = std::max(rest, degrees);
            else if (now > 4.2 && now < 5.8)
                secondShake = std::max(secondShake, degrees);
        }
        if (c.wobbles) {
            EXPECT_GT(firstShake, 3.0f);
            EXPECT_GT(secondShake, 3.0f);
        } else {
            EXPECT_LT(std::max(firstShake, secondShake), 1e-3f) << "rotated with size 0";
        }
        EXPECT_LE(firstShake, c.size + 1e-3f);
        EXPECT_LT(rest, 1e-3f) << "moved while resting";
    }
}

TEST_F(MotionTest, TextMeshFadeAlphaKeepsFallingBelowZero) {
    GameObject& object = Object("Floating text");
    auto& text = object.AddComponent<engine::TextMesh>("+1");
    auto& fade = object.AddComponent<TextMeshFadeAlpha>();
    fade.delay = 0.5f;
    Run(0.5);
    EXPECT_NEAR(text.alpha(), 1.0f, 0.051f);
    // After the 0.5 s delay alpha falls by 1 a second: 0 at 1.5 s and -1 at 2.5 s, as it is not
    // held at zero.
    Run(1.5);
    EXPECT_NEAR(text.alpha(), 0.0f, 0.051f);
    Run(2.5);
    EXPECT_NEAR(text.alpha(), -1.0f, 0.051f);
}

TEST_F(MotionTest, BounceGoesToItsTargetAndBackAfterItsDelay) {
    GameObject& target = Object("Target");
    target.transform().SetPosition({14.0f, 2.0f, 0.0f});
    GameObject& object = Object("Arrow");
    object.transform().SetPosition({10.0f, 2.0f, 0.0f});
    auto& bounce = object.AddComponent<Bounce>();
    bounce.targetTransform = &target;
    bounce.delay = 0.5f;
    bounce.moveWaitTime = 0.5f;
    bounce.moveBackWaitTime = 0.5f;
    struct Sample {
        double time;
        float x;
    };
    // The way out lasts from 0.5 to 2.5 s, the wait to 3.0, the way back to 5.0 and the second
    // wait to 5.5. At 6.5 the next leg is halfway, so the delay comes before the first leg only.
    const Sample samples[] = {{0.4, 10.0f}, {1.5, 12.0f}, {2.5, 14.0f}, {2.9, 14.0f},
                              {4.0, 12.0f}, {5.0, 10.0f}, {5.4, 10.0f}, {6.5, 12.0f}};
    for (const Sample& sample : samples) {
        Run(sample.time);
        EXPECT_NEAR(object.transform().position().x, sample.x, 0.15f) << sample.time;
    }

    // Enabled again, it waits out the delay where it stands, then runs from the start again.
    bounce.SetEnabled(false);
    Run(7.0);
    float x = object.transform().position().x;
    bounce.SetEnabled(true);
    // Enabled again at 7.0, it is still within the 0.5 s delay here and must not have moved.
    Run(7.4);
    EXPECT_NEAR(object.transform().position().x, x, 1e-4f);
    EXPECT_GT(x, 12.0f);
    // One second after the delay ends, a leg from 10 to 14 is at 12. A leg begun at x, which lies
    // past 12, would be beyond 13.
    Run(8.5);
    EXPECT_NEAR(object.transform().position().x, 12.0f, 0.15f) << "a new leg starts at the start";
}

TEST_F(MotionTest, RotateTurnsTenDegreesASecondAboutZ) {
    GameObject& object = Object("Wheel");
    object.AddComponent<Rotate>().rotationSpeed = glm::vec3(0.0f, 45.0f, 0.0f);
    Run(1.0);
    glm::quat expected = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1));
    // A quaternion and its negative are the same rotation, so the dot product is compared without
    // its sign.
    EXPECT_NEAR(std::abs(glm::dot(object.transform().rotation(), expected)), 1.0f, 1e-6f);
}

TEST_F(MotionTest, FollowersAndCopiesTrackTheirSource) {
    GameObject& leader = Object("Leader");
    GameObject& child = *GameObject::Create("Child", &leader);
    child.transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    auto& source = leader.AddComponent<engine::TextMesh>("Spyro");
    GameObject& follower = Object("Follower");
    auto& follow = follower.AddComponent<SetToObjectPosition>();
    follow.target = &source;
    follow.useChild = true;
    auto& copy = follower.AddComponent<engine::TextMesh>();
    follower.AddComponent<TextMeshCopyText>().source = &source;

    leader.transform().SetPosition({5.0f, 1.0f, -2.0f});
    // Changed after the copying component was added, so the test shows that the text is followed
    // and not taken over once at the start.
    source.text = "Ember";
    Run(0.1);
    // The leader's position plus the child's offset of 3 in y gives 1 + 3 = 4.
    EXPECT_EQ(follower.transform().position(), glm::vec3(5.0f, 4.0f, -2.0f));
    EXPECT_EQ(copy.text, "Ember");

    // Switched off before the child is destroyed, so the follower goes back to the leader's own
    // position.
    follow.useChild = false;
    engine::Destroy(&child);
    Run(0.2);
    EXPECT_EQ(follower.transform().position(), glm::vec3(5.0f, 1.0f, -2.0f));
}

TEST(FPSDisplayTest, FormatsMillisecondsAndFramesPerSecond) {
    EXPECT_EQ(FPSDisplay::Text(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::Text(0.1f), "100.0 ms (10 fps)");
    // A frame time of zero gives 0 fps instead of dividing by zero.
    EXPECT_EQ(FPSDisplay::Text(0.0f), "0.0 ms (0 fps)");

    engine::Engine engine;
    auto& display = GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    engine.Frame(0.02f);
    // The average starts at 0 and moves a tenth of the way to 0.02, which is 0.002. After 200 more
    // frames the gap left is far below the tolerance.
    EXPECT_NEAR(display.smoothedFrameTime(), 0.002f, 1e-6f) << "a tenth of the way per frame";
    for (int i = 0; i < 200; ++i)
        engine.Frame(0.02f);
    EXPECT_NEAR(display.smoothedFrameTime(), 0.02f, 1e-5f);
}

TEST(FPSDisplayTest, SummaryTakesTheMedianSoOneSlowFrameDoesNotMoveIt) {
    // In order these are 0.01, 0.01, 0.01, 0.03 and 0.5: the middle one gives 100 fps, while the
    // mean of 0.112 s would give about 9. The sum of 0.56 s is shown as 0.6.
    std::vector<float> frames{0.01f, 0.5f, 0.01f, 0.03f, 0.01f};
    EXPECT_EQ(FPSDisplay::Summary(frames),
              "frame rate: median 100.0 fps, worst 500.0 ms, 5 frames in 0.6 s");
    std::vector<float> none;
    EXPECT_EQ(FPSDisplay::Summary(none), "");

    engine::FrameWork work{10, 2000};
    EXPECT_EQ(FPSDisplay::WorkText(work), "; 10 draws, 2000 triangles") << "nothing counted";
    // The shader figures are added only once this is set, and 3000 fragments over 2000 pixels give
    // the 1.50 per pixel.
    work.counted = true;
    work.fragmentShaderRuns = 3000;
    work.vertexShaderRuns = 500;
    work.pixels = 2000;
    EXPECT_EQ(FPSDisplay::WorkText(work),
              "; 10 draws, 2000 triangles, 3000 fragments shaded (1.50 per pixel), 500 vertices "
              "shaded");
}

} // namespace
