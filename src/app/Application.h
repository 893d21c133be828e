#pragma once

#include "AppOptions.h"
#include "engine/core/FolderLock.h"

#include <memory>
#include <optional>
#include <string_view>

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
    // False when another game holds the data folder (said on stderr).
    bool PrepareFolders();
    bool RegisterScenes(engine::Engine& engine);
    void StartPublisherService();
    // False when the script cannot be read (the reason is logged).
    bool StartScript(engine::Engine& engine, std::unique_ptr<ScriptedInput>& player);
    int RunHeadless(engine::Engine& engine);
    int RunWindowed(engine::Engine& engine);
    bool FrameBudgetSpent(long long frame) const;
    // Quits the game (which saves) and flushes the preferences; the exit status, which is
    // unsavedWorkStatus when anything could not be saved.
    int Shutdown(engine::Engine& engine);

    // The menu is up from the second frame; headless runs press Play then.
    static constexpr long long autoPlayFrame = 2;
    static constexpr int unsavedWorkStatus = 3;
    static constexpr int folderInUseStatus = 4;
    static constexpr std::string_view alreadyRunningText =
        "游戏已经在运行了。请先关闭另一个游戏窗口，再重新打开。";

    AppOptions options_;
    std::optional<engine::FolderLock> dataLock_;
};

} // namespace app
