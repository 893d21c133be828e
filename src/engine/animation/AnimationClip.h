#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How far one joint is from its rest pose: a turn applied after the rest rotation and an offset
// added to the rest position, both in the parent's frame.
struct JointPose {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 offset{0.0f};
};

// Blends two poses: 0 gives a, 1 gives b.
JointPose Blend(const JointPose& a, const JointPose& b, float weight);

// Keyframes of one joint, named as the joint's scene object is. Between keys the turn is
// slerped and the offset mixed; before the first and after the last key the end keys hold.
struct JointTrack {
    struct Key {
        float time = 0.0f;
        JointPose pose;
    };
    std::string joint;
    std::vector<Key> keys; // by rising time

    JointPose Sample(float time) const;
};

// A motion of a jointed model: a track per joint that moves, over `length` seconds. A looping
// clip wraps its time; another holds its last pose.
class AnimationClip {
public:
    explicit AnimationClip(std::string name, float length, bool loop = true);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<JointTrack>& tracks() const { return tracks_; }

    // Adds a key to the joint's track (Euler degrees in the engine's z-x-y order); keys of a
    // track may come in any order.
    AnimationClip& Key(std::string_view joint, float time, glm::vec3 eulerDegrees,
                       glm::vec3 offset = glm::vec3(0.0f));
    // The clip's own time for a playing time: wrapped for a loop, clamped otherwise.
    float LocalTime(float playingTime) const;

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<JointTrack> tracks_;
};

} // namespace engine
