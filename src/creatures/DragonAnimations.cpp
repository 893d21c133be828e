/*
 * Writes the dragon's clips as keys of Euler angles and offsets on named joints, and joins them
 * into one state machine. Small helpers lay down the keys: Cycle spaces them evenly, Pair mirrors
 * left and right, and TailSway, FoldWings and Stride build on those two. Build then adds
 * parameters, states and transitions, in that order, and Controller keeps the result for everyone.
 * The joint names must match those DragonModel gives its joints, or the keys have nothing to move.
 */
#include "creatures/DragonAnimations.h"

#include "engine/animation/AnimatorController.h"

#include <glm/vec3.hpp>
#include <initializer_list>
#include <string>

namespace DragonAnimations {
namespace {

using engine::AnimationClip;
using engine::AnimatorCondition;
using engine::ConditionMode;
using glm::vec3;

// The speed at which the walk cycle plays at its own pace; Build divides by it, so a \"Vertical\"
// of 4 plays the steps at half pace.
constexpr float kWalkSpeed = 8.0f;
constexpr float kSwimSpeed = kWalkSpeed * 0.7f;

using Clip = std::shared_ptr<AnimationClip>;

Clip Make(const char* name, float length, bool loop = true) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// A turn that the left and right joint make as mirror images: the right one has its yaw and
// roll negated.
void Pair(AnimationClip& clip, const char* left, const char* right, float time, vec3 euler) {
    // A left wing keyed {0, 0, 12} gives the right one {0, 0, -12}, while pitch stays equal on
    // both sides. Negative roll raises the left wing, which reaches along -x, and so raises the
    // right one as well.
    clip.Key(left, time, euler);
    clip.Key(right, time, {euler.x, -euler.y, -euler.z});
}

// Keys of one joint along evenly spaced times, from 0 to the clip's length.
void Cycle(AnimationClip& clip, const char* joint, std::initializer_list<vec3> eulers,
           std::initializer_list<vec3> offsets = {}) {
    // There is one gap fewer than there are keys: four keys over 2.4 seconds fall at 0, 0.8, 1.6
    // and 2.4. At least two keys are needed, as one would make the divisor zero.
    const float step = clip.length() / static_cast<float>(eulers.size() - 1);
    auto offset = offsets.begin();
    float time = 0.0f;
    for (vec3 euler : eulers) {
        // Offsets may be left out or be fewer than the angles; the remaining keys get a zero
        // offset.
        clip.Key(joint, time, euler, offset != offsets.end() ? *offset++ : vec3(0.0f));
        time += step;
    }
}

// Each segment swings 0.8 times as far as the one before: 10 degrees gives 10, 8 and 6.4. Tail4
// has no keys of its own and is carried along by Tail3. The first and last keys are equal, so a
// looping clip closes without a jerk.
void TailSway(AnimationClip& clip, float degrees) {
    const char* segments[] = {"Tail1", "Tail2", "Tail3"};
    float share = 1.0f;
    for (const char* segment : segments) {
        Cycle(clip, segment,
              {{0, -degrees * share, 0}, {0, degrees * share, 0}, {0, -degrees * share, 0}});
        share *= 0.8f;
    }
}

// Equal keys at both ends hold the wings still for the whole clip.
void FoldWings(AnimationClip& clip, float degrees) {
    Pair(clip, "WingL", "WingR", 0.0f, {0, 0, degrees});
    Pair(clip, "WingL", "WingR", clip.length(), {0, 0, degrees});
}

// Diagonal pairs of legs swing together.
void Stride(AnimationClip& clip, float degrees) {
    // Legs hang down, so negative pitch swings them forward and positive pitch back.
    const vec3 front{-degrees, 0, 0}, back{degrees, 0, 0};
    Cycle(clip, "LegFL", {front, back, front});
    Cycle(clip, "LegBR", {front, back, front});
    Cycle(clip, "LegFR", {back, front, back});
    Cycle(clip, "LegBL", {back, front, back});
}

Clip Idle() {
    Clip clip = Make("Idle", 2.4f);
    // The body rises 0.025 and sinks again once per loop, like breathing. The head has four keys
    // against three here, so its turns do not fall in step with the breath.
    Cycle(*clip, "Body", {{}, {}, {}}, {{}, {0, 0.025f, 0}, {}});
    Cycle(*clip, "Neck", {{}, {-4, 0, 0}, {}});
    Cycle(*clip, "Head", {{}, {0, 10, 0}, {0, -8, 0}, {}});
    TailSway(*clip, 10.0f);
    Pair(*clip, "WingL", "WingR", 0.0f, {0, 0, 12});
    Pair(*clip, "WingL", "WingR", 1.2f, {0, 0, 17});
    Pair(*clip, "WingL", "WingR", 2.4f, {0, 0, 12});
    return clip;
}

Clip Walk() {
    Clip clip = Make("Walk", 0.8f);
    Stride(*clip, 28.0f);
    // Five keys lie 0.2 seconds apart, so the body is highest at 0.2 and 0.6, the moments when the
    // legs pass each other between their outer positions.
    Cycle(*clip, "Body", {{}, {}, {}, {}, {}}, {{}, {0, 0.04f, 0}, {}, {0, 0.04f, 0}, {}});
    Cycle(*clip, "Neck", {{}, {3, 0, 0}, {}, {3, 0, 0}, {}});
    TailSway(*clip, 12.0f);
    FoldWings(*clip, 18.0f);
    return clip;
}

Clip Swim() {
    Clip clip = Make("Swim", 1.2f);
    const vec3 low{0, -0.35f, 0};
    // The same offset on all three keys holds the body 0.35 lower throughout, while the roll rocks
    // it from side to side.
    Cycle(*clip, "Body", {{0, 0, -4}, {0, 0, 4}, {0, 0, -4}}, {low, low, low});
    Stride(*clip, 35.0f);
    TailSway(*clip, 20.0f);
    FoldWings(*clip, 22.0f);
    Cycle(*clip, "Neck", {{-10, 0, 0}, {-13, 0, 0}, {-10, 0, 0}});
    return clip;
}

Clip Jump() {
    // It does not loop: two keys carry each joint from rest into the leap. Front legs reach
    // forward, back legs stretch behind, and the wings are up by 0.2, halfway through.
    Clip clip = Make("Jump", 0.4f, false);
    Cycle(*clip, "Body", {{}, {-15, 0, 0}});
    for (const char* leg : {"LegFL", "LegFR"})
        Cycle(*clip, leg, {{}, {-45, 0, 0}});
    for (const char* leg : {"LegBL", "LegBR"})
        Cycle(*clip, leg, {{}, {40, 0, 0}});
    Pair(*clip, "WingL", "WingR", 0.0f, {});
    Pair(*clip, "WingL", "WingR", 0.2f, {0, 0, -35});
    return clip;
}

// Pairs of equal keys freeze the legs, body and tail in one pose; the wings alone move, between 25
// and 5 degrees.
Clip Fall() {
    Clip clip = Make("Fall", 0.8f);
    Pair(*clip, "WingL", "WingR", 0.0f, {0, 0, -25});
    Pair(*clip, "WingL", "WingR", 0.4f, {0, 0, -5});
    Pair(*clip, "WingL", "WingR", 0.8f, {0, 0, -25});
    for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"})
        Cycle(*clip, leg, {{-15, 0, 0}, {-15, 0, 0}});
    Cycle(*clip, "Body", {{8, 0, 0}, {8, 0, 0}});
    Cycle(*clip, "Tail1", {{-10, 0, 0}, {-10, 0, 0}});
    return clip;
}

Clip Fly() {
    Clip clip = Make("Fly", 0.6f);
    Pair(*clip, "WingL", "WingR", 0.0f, {0, 0, -45});
    Pair(*clip, "WingL", "WingR", 0.3f, {0, 0, 35});
    Pair(*clip, "WingL", "WingR", 0.6f, {0, 0, -45});
    // Timed against the wings: the body is lowest at 0, when they are raised, and highest at 0.3,
    // at the end of the downstroke, so the beat seems to lift it.
    Cycle(*clip, "Body", {{}, {}, {}}, {{0, -0.05f, 0}, {0, 0.06f, 0}, {0, -0.05f, 0}});
    for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"})
        Cycle(*clip, leg, {{60, 0, 0}, {60, 0, 0}});
    Cycle(*clip, "Neck", {{15, 0, 0}, {15, 0, 0}});
    Cycle(*clip, "Tail1", {{-8, 5, 0}, {-8, -5, 0}, {-8, 5, 0}});
    return clip;
}

Clip Death() {
    Clip clip = Make("Death", 1.6f, false);
    // Most of the roll is over at 0.8 seconds (80 of 90 degrees) and the rest settles slowly. The
    // body sinks 0.2 as it tips, and the clip does not loop.
    Cycle(*clip, "Body", {{}, {0, 0, 80}, {0, 0, 90}}, {{}, {0, -0.15f, 0}, {0, -0.2f, 0}});
    Cycle(*clip, "Neck", {{}, {30, 0, 0}});
    Cycle(*clip, "Head", {{}, {20, 0, 0}});
    Cycle(*clip, "Jaw", {{}, {18, 0, 0}});
    for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"})
        Cycle(*clip, leg, {{}, {-20, 0, 0}});
    Pair(*clip, "WingL", "WingR", 0.0f, {});
    Pair(*clip, "WingL", "WingR", 1.6f, {0, 0, 30});
    return clip;
}

// The hatchling's first look at the world.
Clip LookAround() {
    Clip clip = Make("HatchLook", 2.0f);
    Cycle(*clip, "Head", {{}, {0, 30, 0}, {}, {0, -30, 0}, {}});
    Cycle(*clip, "Neck", {{}, {-8, 0, 0}, {}, {-8, 0, 0}, {}});
    TailSway(*clip, 15.0f);
    return clip;
}

// It stretches its wings and gives its first roar.
Clip StretchAndRoar() {
    Clip clip = Make("HatchRoar", 3.0f);
    Pair(*clip, "WingL", "WingR", 0.0f, {});
    Pair(*clip, "WingL", "WingR", 0.6f, {0, 0, -50});
    Pair(*clip, "WingL", "WingR", 1.8f, {0, 0, -50});
    Pair(*clip, "WingL", "WingR", 2.4f, {});
    Pair(*clip, "WingL", "WingR", 3.0f, {});
    // Six keys are 0.6 seconds apart: the jaw opens by 1.2, stays open until 1.8 and is shut at
    // 2.4. The wings are spread from 0.6 to 1.8, and the last 0.6 seconds are a pause before the
    // loop.
    Cycle(*clip, "Jaw", {{}, {}, {25, 0, 0}, {25, 0, 0}, {}, {}});
    Cycle(*clip, "Neck", {{}, {-15, 0, 0}, {-20, 0, 0}, {-15, 0, 0}, {}, {}});
    return clip;
}

// Little happy hops.
Clip Hop() {
    Clip clip = Make("HatchHop", 0.8f);
    // The hop peaks at 0.4 seconds, when the legs are tucked furthest and the wings are up.
    Cycle(*clip, "Body", {{}, {-8, 0, 0}, {}}, {{}, {0, 0.3f, 0}, {}});
    for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"})
        Cycle(*clip, leg, {{}, {30, 0, 0}, {}});
    TailSway(*clip, 25.0f);
    Pair(*clip, "WingL", "WingR", 0.0f, {});
    Pair(*clip, "WingL", "WingR", 0.4f, {0, 0, -25});
    Pair(*clip, "WingL", "WingR", 0.8f, {});
    return clip;
}

AnimatorCondition If(const char* parameter) {
    return {parameter, ConditionMode::If, 0.0f};
}

// The order of the transitions is the order of priority, so moving one changes which state wins
// when several conditions hold.
std::shared_ptr<engine::AnimatorController> Build() {
    using Type = engine::AnimatorParameterType;
    auto c = std::make_shared<engine::AnimatorController>();
    for (const char* name : {"Stand", "Swim", "Grounded", "Fly", "Jump", "Fall", "Shift"})
        c->AddParameter(name, Type::Bool);
    c->AddParameter("Vertical", Type::Float);
    c->AddParameter("DragoFloat", Type::Float);
    c->AddParameter("DragoInt", Type::Int);
    c->AddParameter("Death", Type::Trigger);

    const int idle = c->AddState("Idle", Idle());
    // The state's speed is this factor times \"Vertical\", which keeps the feet in step with the
    // ground: 8 gives 1 for walking, and 5.6 gives 1 for swimming.
    const int walk = c->AddState("Walk", Walk(), 1.0f / kWalkSpeed, "Vertical");
    const int swim = c->AddState("Swim", Swim(), 1.0f / kSwimSpeed, "Vertical");
    const int jump = c->AddState("Jump", Jump());
    const int fall = c->AddState("Fall", Fall());
    const int fly = c->AddState("Fly", Fly());
    const int death = c->AddState("Death", Death(), 1.0f, {}, true);
    // The order matters: entry i is chosen by a \"DragoInt\" of -1 - i, so 0 is the look around at
    // -1, 1 the roar at -2 and 2 the hop at -3.
    const int hatch[] = {c->AddState("HatchLook", LookAround()),
                         c->AddState("HatchRoar", StretchAndRoar()),
                         c->AddState("HatchHop", Hop())};
    c->SetDefaultState(idle);

    constexpr int any = engine::AnimatorTransition::anyState;
    c->AddTransition(any, death, {If("Death")}, 0.15f);
    for (int i = 0; i < 3; ++i)
        c->AddTransition(any, hatch[i],
                         {{"DragoInt", ConditionMode::Equals, static_cast<float>(-1 - i)}}, 0.25f);
    c->AddTransition(any, fly, {If("Fly")}, 0.3f);
    c->AddTransition(any, swim, {If("Swim")}, 0.3f);
    c->AddTransition(any, jump, {If("Jump")}, 0.1f);
    c->AddTransition(any, fall, {If("Fall")}, 0.25f);
    // Comes before the walk, so a dragon told to stand idles even while \"Vertical\" is still
    // above 0.1.
    c->AddTransition(any, idle, {If("Stand")}, 0.25f);
    c->AddTransition(any, walk, {{"Vertical", ConditionMode::Greater, 0.1f}}, 0.2f);
    // Without conditions it holds at any time, so it must stay last; it catches a dragon for which
    // nothing above applies.
    c->AddTransition(any, idle, {}, 0.25f);
    return c;
}

} // namespace

// Built on the first call and then shared, which is why it is handed out as const.
std::shared_ptr<const engine::AnimatorController> Controller() {
    static const std::shared_ptr<const engine::AnimatorController> controller = Build();
    return controller;
}

} // namespace DragonAnimations
