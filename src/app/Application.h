#pragma once

#include "AppOptions.h"

namespace engine {
class Engine;
}

namespace app {

// Starts the engine, the scenes and (unless headless) the window, runs frames until the game
// quits or the frame budget of --frames is spent, then quits as the application would.
class Application {
public:
    explicit Application(AppOptions options) : options_(std::move(options)) {}
    int Run();

private:
    void PrepareFolders();
    bool RegisterScenes(engine::Engine& engine);
    int RunHeadless(engine::Engine& engine);
    int RunWindowed(engine::Engine& engine);
    bool FrameBudgetSpent(long long frame) const;
    void Shutdown(engine::Engine& engine);

    AppOptions options_;
};

} // namespace app
