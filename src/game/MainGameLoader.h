#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

#include <memory>

// The "Loading" scene's component: loads the world scene in the background and waits for it.
// A load the menu started already is the same load, so it carries on where it was. A restore
// chosen in the world scene is done here first, between leaving the world and entering it.
class MainGameLoader : public engine::Component {
public:
    void Start() override;

    const std::shared_ptr<engine::AsyncOperation>& operation() const { return operation_; }

    // The menu's and the load's frames are spent waiting anyway: in them the presets a new world
    // starts from are made and read, one a frame, rather than in the frames that build and show
    // the world. Whatever is done already is not done again.
    static engine::Routine PreparePresets();

private:
    engine::Routine LoadGame();

    std::shared_ptr<engine::AsyncOperation> operation_;
};
