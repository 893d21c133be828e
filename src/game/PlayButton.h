#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

#include <memory>

// The menu's buttons. When it starts it loads the world scene in the background with its
// activation held back; Play lets it in. A press before the load is 90 % done passes through
// the "Loading" scene, with the progress reached kept under "Level Load".
class PlayButton : public engine::Component {
public:
    static constexpr const char* gameSceneName = "Game Scene";
    static constexpr const char* loadingSceneName = "Loading";
    static constexpr const char* levelLoadKey = "Level Load";

    // Set when the component is created; Click clears it.
    bool waiting = true;

    void Start() override;

    void Click();
    void Setting();
    void More();
    // The privacy policy.
    void YinSi();

    // The background load, once started.
    const std::shared_ptr<engine::AsyncOperation>& operation() const { return operation_; }

private:
    engine::Routine LoadGame();

    std::shared_ptr<engine::AsyncOperation> operation_;
};
