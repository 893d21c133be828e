/*
 * Plays a controller's state machine on a jointed model. SetController builds tables that match
 * the controller by index: values_ its parameters, speedSlots_ and trackJoints_ its states.
 * Setters only store values; Evaluate, run from LateUpdate with the frame time, then follows at
 * most one transition, advances the clip, samples it, blends any fade and writes the joints. The
 * pose vectors share the order of jointNames_, and Rebind fills them before the first sample.
 */
#include "engine/animation/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and builds, so hashes can be kept in fields.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // The cast gives bytes above 127 the same hash whether char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    speedSlots_.clear();
    trackJoints_.clear();
    // The joints are looked up again on the next Evaluate, since the new controller may name
    // others.
    bound_ = false;
    fading_ = false;
    time_ = 0.0f;
    current_ = 0;
    if (!controller_)
        return;
    for (const AnimatorParameter& parameter : controller_->parameters())
        values_.push_back(parameter.defaultValue);
    jointNames_ = controller_->JointNames();
    for (const AnimatorState& state : controller_->states()) {
        // A slot of -1 means no speed parameter; StateSpeed then uses a factor of 1.
        speedSlots_.push_back(
            state.speedParameter.empty()
                ? -1
                : controller_->ParameterIndex(StringToHash(state.speedParameter)));
        std::vector<int> joints;
        // Name lookups are done once here, so sampling works by index alone. JointNames must
        // include the joint of each track, or the index would lie past the end of the pose.
        for (const JointTrack& track : state.clip->tracks())
            joints.push_back(
                static_cast<int>(std::find(jointNames_.begin(), jointNames_.end(), track.joint) -
                                 jointNames_.begin()));
        trackJoints_.push_back(std::move(joints));
    }
    current_ = controller_->defaultState();
}

int Animator::Slot(int hash) const {
    const int slot = controller_ ? controller_->ParameterIndex(hash) : -1;
    // Each unknown hash is logged once per animator; callers that write every frame would
    // otherwise flood the log.
    if (slot < 0 && std::find(warned_.begin(), warned_.end(), hash) == warned_.end()) {
        warned_.push_back(hash);
        log::Warning("animation", "animator on \"{}\" has no parameter with hash {}",
                     gameObject().name(), hash);
    }
    return slot;
}

void Animator::Write(int hash, float value) {
    if (const int slot = Slot(hash); slot >= 0)
        values_[static_cast<std::size_t>(slot)] = value;
}

void Animator::SetBool(int hash, bool value) {
    Write(hash, value ? 1.0f : 0.0f);
}
void Animator::SetFloat(int hash, float value) {
    Write(hash, value);
}
void Animator::SetInteger(int hash, int value) {
    // All parameter types share one float array; whole numbers up to 16777216 are kept exactly.
    Write(hash, static_cast<float>(value));
}
void Animator::SetTrigger(int hash) {
    // Stays set until a transition that tests it starts, or ResetTrigger clears it.
    Write(hash, 1.0f);
}
void Animator::ResetTrigger(int hash) {
    Write(hash, 0.0f);
}

bool Animator::GetBool(int hash) const {
    return GetFloat(hash) != 0.0f;
}
float Animator::GetFloat(int hash) const {
    const int slot = Slot(hash);
    return slot >= 0 ? values_[static_cast<std::size_t>(slot)] : 0.0f;
}
int Animator::GetInteger(int hash) const {
    return static_cast<int>(std::lround(GetFloat(hash)));
}

void Animator::Play(std::string_view state) {
    const int index = controller_ ? controller_->StateIndex(state) : -1;
    if (index < 0) {
        log::Warning("animation", "animator on \"{}\" has no state \"{}\"", gameObject().name(),
                     state);
        return;
    }
    // Cuts straight to the state without a fade and rewinds it even when it is already playing.
    current_ = index;
    time_ = 0.0f;
    fading_ = false;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return controller_ ? controller_->states()[static_cast<std::size_t>(current_)].name : none;
}

float Animator::normalizedTime() const {
    if (!controller_)
        return 0.0f;
    // Not wrapped: a looping clip played two and a half times gives 2.5, so an exit time above 1
    // waits for several rounds.
    return time_ / controller_->states()[static_cast<std::size_t>(current_)].clip->length();
}

void Animator::Rebind() {
    joints_.clear();
    for (const std::string& name : jointNames_) {
        // The animator's own object can be a joint as well as its children.
        GameObject* object =
            gameObject().name() == name ? &gameObject() : gameObject().FindChild(name);
        Joint joint;
        if (object) {
            joint.object = object;
            // Rest is whatever pose the joint has at this moment, so binding should happen before
            // anything else has posed the model.
            joint.restPosition = object->transform().localPosition();
            joint.restRotation = object->transform().localRotation();
        } else {
            log::Warning("animation", "animator on \"{}\": no joint \"{}\"", gameObject().name(),
                         name);
        }
        // A joint that was not found still gets an entry, which keeps the indexes in step with
        // pose_; ApplyPose skips it.
        joints_.push_back(joint);
    }
    pose_.assign(joints_.size(), JointPose{});
    fromPose_ = pose_;
    bound_ = true;
}

void Animator::LateUpdate() {
    Evaluate(Time::deltaTime());
}

void Animator::Evaluate(float seconds) {
    if (!controller_)
        return;
    if (!bound_)
        Rebind();
    // Transitions come before the clock, so a newly entered state already advances in this call.
    FollowTransitions();
    time_ += seconds * StateSpeed();
    SamplePose(pose_);
    if (fading_) {
        // The fade runs on plain seconds, not on the state's speed, so it finishes even when speed
        // is 0. With a duration of 0.2, 0.05 seconds in gives weight 0.25.
        fadeElapsed_ += seconds;
        const float weight =
            fadeDuration_ > 0.0f ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
        for (std::size_t j = 0; j < pose_.size(); ++j)
            pose_[j] = Blend(fromPose_[j], pose_[j], weight);
        fading_ = weight < 1.0f;
    }
    ApplyPose();
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    const int slot = controller_->ParameterIndex(StringToHash(condition.parameter));
    // An unknown parameter fails the condition in every mode, IfNot included, so its transition
    // cannot start.
    if (slot < 0)
        return false;
    const float value = values_[static_cast<std::size_t>(slot)];
    switch (condition.mode) {
    case ConditionMode::If:
        return value != 0.0f;
    case ConditionMode::IfNot:
        return value == 0.0f;
    case ConditionMode::Greater:
        return value > condition.threshold;
    case ConditionMode::Less:
        return value < condition.threshold;
    case ConditionMode::Equals:
        return value == condition.threshold;
    case ConditionMode::NotEqual:
        return value != condition.threshold;
    }
    return false;
}

bool Animator::Chooses(const AnimatorTransition& transition) const {
    if (transition.from == AnimatorTransition::anyState) {
        // A final state ignores any-state transitions; it is left by a transition that names it or
        // by Play.
        if (controller_->states()[static_cast<std::size_t>(current_)].final)
            return false;
    } else if (transition.from != current_) {
        return false;
    }
    // An empty condition list passes, leaving the exit time as the only thing to wait for.
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const AnimatorCondition& c) { return Holds(c); });
}

void Animator::FollowTransitions() {
    for (const AnimatorTransition& transition : controller_->transitions()) {
        if (!Chooses(transition))
            continue;
        // A transition still waiting for its exit time does not block later ones in the list.
        if (transition.exitTime >= 0.0f && normalizedTime() < transition.exitTime)
            continue;
        // The first match ends the search even when it leads to the current state. That state is
        // not restarted, and its triggers stay set.
        if (transition.to != current_)
            StartTransition(transition);
        return;
    }
}

void Animator::StartTransition(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        // The slot is valid here, because Holds has already rejected conditions on unknown
        // parameters.
        const int slot = controller_->ParameterIndex(StringToHash(condition.parameter));
        if (controller_->parameters()[static_cast<std::size_t>(slot)].type ==
            AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(slot)] = 0.0f;
    }
    // pose_ still holds the last blended result, so a transition that interrupts a fade starts
    // from the pose on show, without a jump.
    fromPose_ = pose_;
    current_ = transition.to;
    time_ = 0.0f;
    fading_ = transition.duration > 0.0f;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = transition.duration;
}

float Animator::StateSpeed() const {
    const AnimatorState& state = controller_->states()[static_cast<std::size_t>(current_)];
    const int slot = speedSlots_[static_cast<std::size_t>(current_)];
    const float factor = slot >= 0 ? values_[static_cast<std::size_t>(slot)] : 1.0f;
    // The three factors multiply: a state speed of 0.5, a parameter of 8 and an animator speed of
    // 1 play at 4 times.
    return state.speed * factor * speed;
}

void Animator::SamplePose(std::vector<JointPose>& pose) const {
    // Joints the clip has no track for return to rest instead of keeping the previous state's
    // pose.
    std::fill(pose.begin(), pose.end(), JointPose{});
    const AnimatorState& state = controller_->states()[static_cast<std::size_t>(current_)];
    const float local = state.clip->LocalTime(time_);
    const std::vector<int>& joints = trackJoints_[static_cast<std::size_t>(current_)];
    const std::vector<JointTrack>& tracks = state.clip->tracks();
    for (std::size_t t = 0; t < tracks.size(); ++t)
        pose[static_cast<std::size_t>(joints[t])] = tracks[t].Sample(local);
}

void Animator::ApplyPose() const {
    for (std::size_t j = 0; j < joints_.size(); ++j) {
        GameObject* object = joints_[j].object.get();
        if (!object)
            continue;
        Transform& joint = object->transform();
        // Each write starts from the stored rest, so turns and offsets do not pile up from frame
        // to frame.
        joint.SetLocalRotation(joints_[j].restRotation * pose_[j].rotation);
        joint.SetLocalPosition(joints_[j].restPosition + pose_[j].offset);
    }
}

} // namespace engine
