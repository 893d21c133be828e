/*
 * Tests the animator on one joint that starts 10 degrees off zero, driven by a small controller of
 * four states. Each test sets parameters, advances time with Evaluate or a frame, and reads the
 * state's name and the joint's angle. The clips hold one fixed angle each, so the angle alone
 * tells which clip is playing and how far a fade has come.
 */
#include "engine/animation/Animator.h"

#include "engine/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::ConditionMode;
using Type = engine::AnimatorParameterType;

// A clip that holds joint "J" turned `yaw` degrees for its whole length.
std::shared_ptr<AnimationClip> Hold(const char* name, float yaw, float length = 1.0f) {
    auto clip = std::make_shared<AnimationClip>(name, length);
    // Equal keys at both ends make the pose independent of the time within the clip.
    clip->Key("J", 0.0f, {0.0f, yaw, 0.0f}).Key("J", length, {0.0f, yaw, 0.0f});
    return clip;
}

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = engine::GameObject::Create("Model");
        joint = engine::GameObject::Create("J", root);
        // The rest pose is not zero, so a clip added to it can be told from one that replaces it:
        // 90 degrees in Run must read 100.
        joint->transform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f}); // the rest pose
        animator = &root->AddComponent<engine::Animator>();
    }
    // Idle by default; "Run" while "speed" is above 0.5, "Hurt" while "hurt" is set (first in
    // line), and "Dead", which nothing leaves, on the trigger "die".
    std::shared_ptr<AnimatorController> Controller(float fade = 0.0f) {
        auto c = std::make_shared<AnimatorController>();
        c->AddParameter("speed", Type::Float);
        c->AddParameter("hurt", Type::Bool);
        c->AddParameter("die", Type::Trigger);
        c->AddParameter("pose", Type::Int);
        const int idle = c->AddState("Idle", Hold("idle", 0.0f));
        // Run plays at 0.5 times the parameter "speed" and its clip lasts 2 s; the playback test
        // below counts on both numbers.
        const int run = c->AddState("Run", Hold("run", 90.0f, 2.0f), 0.5f, "speed");
        const int hurt = c->AddState("Hurt", Hold("hurt", -90.0f));
        const int dead = c->AddState("Dead", Hold("dead", 180.0f), 1.0f, {}, true);
        constexpr int any = engine::AnimatorTransition::anyState;
        // Order is priority: the first transition whose conditions hold is taken. The one to Idle
        // has no conditions and so holds at any time; placed earlier, it would shut out those
        // after it.
        c->AddTransition(any, dead, {{"die", ConditionMode::If, 0.0f}}, 0.0f);
        c->AddTransition(any, hurt, {{"hurt", ConditionMode::If, 0.0f}}, fade);
        c->AddTransition(any, run, {{"speed", ConditionMode::Greater, 0.5f}}, fade);
        c->AddTransition(any, idle, {}, fade);
        return c;
    }
    // Angles read back between 0 and 360, so Hurt, at 10 - 90 = -80 degrees, shows as 280.
    float JointYaw() const { return joint->transform().localEulerAngles().y; }

    engine::GameObject* root = nullptr;
    engine::GameObject* joint = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersAreTheSameByNameAndByHashAndUnknownOnesAreIgnored) {
    animator->SetController(Controller());
    // Set by hash and read by name here, then the other way round with "pose", so both routes must
    // lead to the same value.
    animator->SetFloat(engine::Animator::StringToHash("speed"), 0.75f);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.75f);
    animator->SetInteger("pose", -2);
    EXPECT_EQ(animator->GetInteger(engine::Animator::StringToHash("pose")), -2);
    animator->SetBool("nothing", true);
    EXPECT_FALSE(animator->GetBool("nothing"));
}

TEST_F(AnimatorTest, TheFirstTransitionThatHoldsChoosesTheStateAndPosesTheJointFromRest) {
    animator->SetController(Controller());
    struct Step {
        float speed;
        bool hurt;
        const char* state;
        float yaw; // the rest pose's 10 degrees plus the clip's turn
    };
    // The third step satisfies both Run and Hurt, and Hurt wins by order. In the last one 0.2 is
    // above zero but not above 0.5, so Idle is chosen.
    const Step steps[] = {{0.0f, false, "Idle", 10.0f},
                          {1.0f, false, "Run", 100.0f},
                          {1.0f, true, "Hurt", 280.0f},
                          {0.0f, true, "Hurt", 280.0f},
                          {0.2f, false, "Idle", 10.0f}};
    for (const Step& step : steps) {
        animator->SetFloat("speed", step.speed);
        animator->SetBool("hurt", step.hurt);
        animator->Evaluate(0.1f);
        EXPECT_EQ(animator->currentStateName(), step.state);
        EXPECT_NEAR(JointYaw(), step.yaw, 0.01f) << step.state;
    }
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByItsTransitionAndAFinalStateIsNeverLeft) {
    animator->SetController(Controller());
    animator->SetTrigger("die");
    EXPECT_TRUE(animator->GetBool("die"));
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Dead");
    EXPECT_FALSE(animator->GetBool("die"));
    // From another state this would lead to Hurt, but Dead was added as a final state, so even
    // transitions from any state no longer apply.
    animator->SetBool("hurt", true);
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Dead");
}

TEST_F(AnimatorTest, ACrossFadeBlendsFromThePoseItLeaves) {
    animator->SetController(Controller(1.0f));
    animator->Evaluate(0.1f);
    animator->SetFloat("speed", 1.0f);
    // Half of the one-second fade has passed, so the joint is midway between 10 and 100 degrees,
    // at 55. The second half completes it.
    animator->Evaluate(0.5f);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(JointYaw(), 55.0f, 0.5f) << "half way from 10 to 100";
    animator->Evaluate(0.5f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(JointYaw(), 100.0f, 0.01f);
}

TEST_F(AnimatorTest, AStateWithASpeedParameterPlaysAtThatParameterTimesItsSpeed) {
    animator->SetController(Controller());
    animator->SetFloat("speed", 2.0f);
    animator->Evaluate(0.0f); // into Run: its clip is 2 s long, its speed 0.5 x "speed"
    // The rate is 0.5 x 2 = 1, so 0.5 s covers a quarter of the 2 s clip. At "speed" 4 the rate is
    // 2, and the next 0.5 s adds 1 s of clip, half its length, which makes 0.75.
    animator->Evaluate(0.5f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
    animator->SetFloat("speed", 4.0f);
    animator->Evaluate(0.5f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.75f);
}

TEST_F(AnimatorTest, TheFrameLoopEvaluatesItAfterTheUpdates) {
    animator->SetController(Controller());
    animator->SetFloat("speed", 1.0f);
    // Evaluate is not called here, so it is the engine's frame that must choose the state and pose
    // the joint.
    RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_NEAR(JointYaw(), 100.0f, 0.01f);
}

} // namespace
