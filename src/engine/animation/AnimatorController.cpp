/*
 * Builds the graph of parameters, states and transitions that an animator runs, and answers
 * lookups in it. The Add methods append to plain vectors, and the index returned for a state is
 * what transitions and the default state use to refer to it, so states are added before the
 * transitions that lead to them. Lookups are linear scans.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/Animator.h"

#include <algorithm>
#include <cassert>

namespace engine {

int AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                     float defaultValue) {
    const int hash = Animator::StringToHash(name);
    // Lookups go by hash alone and stop at the first match, so a second parameter with the same
    // hash could never be reached.
    assert(ParameterIndex(hash) < 0);
    parameters_.push_back({std::move(name), hash, type, defaultValue});
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed, std::string speedParameter, bool final) {
    assert(clip);
    states_.push_back({std::move(name), std::move(clip), speed, std::move(speedParameter), final});
    return static_cast<int>(states_.size()) - 1;
}

AnimatorTransition& AnimatorController::AddTransition(int from, int to,
                                                      std::vector<AnimatorCondition> conditions,
                                                      float duration) {
    assert(to >= 0 && to < static_cast<int>(states_.size()));
    transitions_.push_back({from, to, std::move(conditions), duration, -1.0f});
    // The caller can set exitTime through this reference, but the next AddTransition may
    // reallocate the vector and leave it dangling.
    return transitions_.back();
}

int AnimatorController::ParameterIndex(int hash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> AnimatorController::JointNames() const {
    std::vector<std::string> names;
    for (const AnimatorState& state : states_)
        for (const JointTrack& track : state.clip->tracks())
            if (std::find(names.begin(), names.end(), track.joint) == names.end())
                names.push_back(track.joint);
    return names;
}

} // namespace engine
