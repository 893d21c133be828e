#pragma once

#include "engine/core/Component.h"
#include "game/RuMsgBoxTypes.h"

namespace engine {
class GameObject;
}

// Switches the phone-in-headset mode: side-by-side stereo with a wide view. Entering asks the
// child to put the phone in the headset with a seven-second countdown box; Escape (the phone's
// back key, when no screen is up) leaves. The mode is never saved, and leaving the world scene
// leaves it: every entry begins outside it.
class RuXRManager : public engine::Component {
public:
    static constexpr float countdownSeconds = 7.0f;
    static constexpr float vrFieldOfView = 120.0f;
    static constexpr float normalFieldOfView = 60.0f;
    static constexpr const char* deviceName = "cardboard";
    static constexpr const char* messageTitle = "VR ENABLED";
    static constexpr const char* messageText = "Place Device In VR Headset";

    engine::GameObject* vrMessage = nullptr; // shown while the mode is on

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void EnableVR();
    void DisableVR();
    void OnCountdownAnswered(RuMsgBoxResponse answer);

private:
    engine::Routine SwitchOn();
};
