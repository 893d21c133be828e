/*
 * Stores joint keyframes and turns a playing time into poses. Key builds the tracks and keeps each
 * sorted by time, which the binary search in Sample relies on; LocalTime first brings the playing
 * time into the clip's range.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

JointPose Blend(const JointPose& a, const JointPose& b, float weight) {
    return {glm::slerp(a.rotation, b.rotation, weight), glm::mix(a.offset, b.offset, weight)};
}

JointPose JointTrack::Sample(float time) const {
    if (keys.empty())
        return {};
    if (time <= keys.front().time)
        return keys.front().pose;
    if (time >= keys.back().time)
        return keys.back().pose;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    // The checks above leave a time strictly inside the track, so a key exists on both sides.
    // Between keys at 0 and 2, time 0.5 gives weight 0.25.
    auto previous = next - 1;
    const float span = next->time - previous->time;
    const float weight = span > 0.0f ? (time - previous->time) / span : 1.0f;
    return Blend(previous->pose, next->pose, weight);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
    // The length is a divisor when time is wrapped, so zero is not allowed.
    assert(length > 0.0f);
}

AnimationClip& AnimationClip::Key(std::string_view joint, float time, glm::vec3 eulerDegrees,
                                  glm::vec3 offset) {
    auto track = std::find_if(tracks_.begin(), tracks_.end(),
                              [joint](const JointTrack& t) { return t.joint == joint; });
    if (track == tracks_.end()) {
        tracks_.push_back({std::string(joint), {}});
        // push_back may move the tracks, so the iterator is taken afresh.
        track = tracks_.end() - 1;
    }
    JointTrack::Key key{time, {EulerToQuaternion(eulerDegrees), offset}};
    // A key with an equal time goes after the existing one; between other keys such a pair makes a
    // sudden jump.
    auto at = std::upper_bound(track->keys.begin(), track->keys.end(), time,
                               [](float t, const JointTrack::Key& k) { return t < k.time; });
    track->keys.insert(at, key);
    return *this;
}

float AnimationClip::LocalTime(float playingTime) const {
    if (loop_) {
        // fmod keeps the sign: -0.25 in a clip of length 1 wraps to 0.75.
        const float wrapped = std::fmod(playingTime, length_);
        return wrapped < 0.0f ? wrapped + length_ : wrapped;
    }
    return std::clamp(playingTime, 0.0f, length_);
}

} // namespace engine
