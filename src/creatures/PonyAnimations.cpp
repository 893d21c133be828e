#include "creatures/PonyAnimations.h"

#include "engine/animation/AnimatorController.h"

#include <glm/vec3.hpp>
#include <initializer_list>

namespace PonyAnimations {
namespace {

using engine::AnimationClip;
using glm::vec3;
using Clip = std::shared_ptr<AnimationClip>;

// Keys of one joint, turns and shifts from its rest pose, along evenly spaced times, from 0 to the
// clip's length.
void Cycle(AnimationClip& clip, const char* joint, std::initializer_list<vec3> eulers,
           std::initializer_list<vec3> offsets = {}) {
    const float step = clip.length() / static_cast<float>(eulers.size() - 1);
    auto offset = offsets.begin();
    float time = 0.0f;
    for (vec3 euler : eulers) {
        clip.Key(joint, time, euler, offset != offsets.end() ? *offset++ : vec3(0.0f));
        time += step;
    }
}

// A trot: diagonal pairs swing together, starting and ending with the legs straight.
Clip Walk() {
    auto clip = std::make_shared<AnimationClip>("Walk", 0.7f, true);
    const vec3 still{}, ahead{-26, 0, 0}, behind{26, 0, 0};
    for (const char* leg : {"LegFL", "LegBR"})
        Cycle(*clip, leg, {still, ahead, still, behind, still});
    for (const char* leg : {"LegFR", "LegBL"})
        Cycle(*clip, leg, {still, behind, still, ahead, still});
    const vec3 up{0, 0.035f, 0};
    Cycle(*clip, "Body", {{}, {}, {}, {}, {}}, {{}, up, {}, up, {}});
    Cycle(*clip, "Neck", {{}, {4, 0, 0}, {}, {4, 0, 0}, {}});
    Cycle(*clip, "Tail", {{}, {0, 8, 0}, {}, {0, -8, 0}, {}});
    return clip;
}

// A leap in mid-air: the front legs tucked under, the back legs stretched out, the tail and
// mane streaming.
Clip Flying() {
    auto clip = std::make_shared<AnimationClip>("Flying", 0.8f, true);
    for (const char* leg : {"LegFL", "LegFR"})
        Cycle(*clip, leg, {{-70, 0, 0}, {-60, 0, 0}, {-70, 0, 0}});
    for (const char* leg : {"LegBL", "LegBR"})
        Cycle(*clip, leg, {{55, 0, 0}, {45, 0, 0}, {55, 0, 0}});
    Cycle(*clip, "Body", {{-8, 0, 0}, {-6, 0, 0}, {-8, 0, 0}},
          {{0, 0.05f, 0}, {0, -0.03f, 0}, {0, 0.05f, 0}});
    Cycle(*clip, "Neck", {{15, 0, 0}, {18, 0, 0}, {15, 0, 0}});
    Cycle(*clip, "Tail", {{45, 0, 0}, {40, 6, 0}, {45, 0, 0}});
    return clip;
}

std::shared_ptr<engine::AnimatorController> Build() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter("Flying", engine::AnimatorParameterType::Bool);
    const int walk = c->AddState(std::string(walkState), Walk());
    const int flying = c->AddState("Flying", Flying());
    c->SetDefaultState(walk);
    constexpr int any = engine::AnimatorTransition::anyState;
    c->AddTransition(any, flying, {{"Flying", engine::ConditionMode::If, 0.0f}}, 0.3f);
    c->AddTransition(any, walk, {}, 0.3f);
    return c;
}

} // namespace

std::shared_ptr<const engine::AnimatorController> Controller() {
    static const std::shared_ptr<const engine::AnimatorController> controller = Build();
    return controller;
}

} // namespace PonyAnimations
