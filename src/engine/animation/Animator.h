#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Plays a controller's clips on the jointed model under its object. Game code steers it only
// through named parameters (bools, floats, ints and triggers, by name or by hash); each frame,
// after the game's updates, the animator follows the transitions those parameters select,
// cross-fades into the new state and poses the joints. A trigger stays set until a transition
// uses it. Joints are the scene objects named by the clips' tracks; their poses at the first
// evaluation are the rest pose that clips move away from.
class Animator : public Component {
public:
    static int StringToHash(std::string_view name);

    // Multiplies every state's speed.
    float speed = 1.0f;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // A parameter the controller does not have is logged once and otherwise ignored.
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;

    // Jumps to the state at its start, without a cross-fade; an unknown name is logged.
    void Play(std::string_view state);
    // Empty before a controller is set.
    const std::string& currentStateName() const;
    bool IsInTransition() const { return fading_; }
    // Played share of the current state's clip; above 1 once a clip has played more than once.
    float normalizedTime() const;

    // Finds the joints again and takes their present poses as the rest pose.
    void Rebind();
    // Advances by `seconds` and poses the model; LateUpdate does this with the frame time.
    void Evaluate(float seconds);

    void LateUpdate() override;

private:
    struct Joint {
        Weak<GameObject> object;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    int Slot(int hash) const;
    void Write(int hash, float value);
    bool Holds(const AnimatorCondition& condition) const;
    bool Chooses(const AnimatorTransition& transition) const;
    void FollowTransitions();
    void StartTransition(const AnimatorTransition& transition);
    float StateSpeed() const;
    void SamplePose(std::vector<JointPose>& pose) const;
    void ApplyPose() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;
    std::vector<int> speedSlots_;               // per state: its speed parameter, or -1
    std::vector<std::vector<int>> trackJoints_; // per state and track: the joint
    std::vector<std::string> jointNames_;
    std::vector<Joint> joints_;
    std::vector<JointPose> pose_;
    std::vector<JointPose> fromPose_;
    mutable std::vector<int> warned_;
    bool bound_ = false;
    int current_ = 0;
    float time_ = 0.0f;
    bool fading_ = false;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
};

} // namespace engine
