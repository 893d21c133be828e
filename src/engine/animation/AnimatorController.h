#pragma once

#include "engine/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f; // a bool or trigger is set when this is not 0
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// One test of a parameter: If and IfNot for bools and triggers, the others against threshold.
struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

// A clip played at a speed, optionally times the value of a float parameter (a walk that
// follows the walking speed).
struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    std::string speedParameter; // empty: the speed alone
    // No transition from "any state" leaves it (a death); only its own transitions do.
    bool final = false;
};

struct AnimatorTransition {
    static constexpr int anyState = -1;
    int from = anyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions; // all must hold
    float duration = 0.2f;                     // seconds of cross-fade
    // For a transition from a state: it waits until this much of the clip is played (0..1),
    // or not at all when negative.
    float exitTime = -1.0f;
};

// The parameters, states and transitions an animator runs; shared by every animator of one
// kind of model. Transitions are tried in the order they were added, from the current state's
// own and "any state" ones alike; the first whose conditions hold decides: staying when it
// leads to the current state, so an earlier any-state transition acts as a higher priority.
class AnimatorController {
public:
    int AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f,
                 std::string speedParameter = {}, bool final = false);
    AnimatorTransition& AddTransition(int from, int to, std::vector<AnimatorCondition> conditions,
                                      float duration = 0.2f);
    void SetDefaultState(int state) { defaultState_ = state; }

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    // -1 when absent.
    int ParameterIndex(int hash) const;
    int StateIndex(std::string_view name) const;
    // Every joint any clip moves, in first-seen order.
    std::vector<std::string> JointNames() const;

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

} // namespace engine
