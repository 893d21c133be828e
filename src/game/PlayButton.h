#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

#include <functional>
#include <memory>

class ParentalGate;
namespace engine::ui {
class Text;
}

// The menu's buttons. When it starts it loads the world scene in the background with its
// activation held back; Play lets it in. A press before the load is 90 % done passes through
// the "Loading" scene, with the progress reached kept under "Level Load". The pages that leave
// the game (更多, 隐私政策) open only through the parental gate, and so does Play once the day's
// play time has reached the daily limit; with no gate in the scene they stay shut.
class PlayButton : public engine::Component {
public:
    static constexpr const char* gameSceneName = "Game Scene";
    static constexpr const char* loadingSceneName = "Loading";
    static constexpr const char* levelLoadKey = "Level Load";

    // Set when the component is created; Click clears it.
    bool waiting = true;
    ParentalGate* gate = nullptr;
    // Says under Play that today's play time is used up, while it is.
    engine::ui::Text* restNote = nullptr;

    void Start() override;

    void Click();
    void Setting();
    void More();
    // The privacy policy.
    void YinSi();

    // The background load, once started.
    const std::shared_ptr<engine::AsyncOperation>& operation() const { return operation_; }

    void Update() override;

private:
    engine::Routine LoadGame();
    void LetIn();
    // Runs `action` once the gate is passed; false (with a log line) when there is no gate.
    bool ThroughGate(const char* what, std::function<void()> action);

    std::shared_ptr<engine::AsyncOperation> operation_;
};
