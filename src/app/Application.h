#pragma once

#include "AppOptions.h"

#include <memory>

namespace engine {
class Engine;
}
class ScriptedInput;

namespace app {

// Starts the engine, the scenes, the publisher stand-in, an input script and (unless headless)
// the window, runs frames until the game quits or the frame budget of --frames is spent, then
// quits as the application would. Headless runs press Play themselves.
class Application {
public:
    explicit Application(AppOptions options) : options_(std::move(options)) {}
    int Run();

private:
    void PrepareFolders();
    bool RegisterScenes(engine::Engine& engine);
    void StartPublisherService();
    // False when the script cannot be read (the reason is logged).
    bool StartScript(engine::Engine& engine, std::unique_ptr<ScriptedInput>& player);
    int RunHeadless(engine::Engine& engine);
    int RunWindowed(engine::Engine& engine);
    bool FrameBudgetSpent(long long frame) const;
    void Shutdown(engine::Engine& engine);

    // The menu is up from the second frame; headless runs press Play then.
    static constexpr long long autoPlayFrame = 2;

    AppOptions options_;
};

} // namespace app
