#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool showVersion = false;
    bool showHelp = false;
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::int64_t> frames;
    std::optional<std::uint64_t> seed;
    // Game time each headless frame advances, so that seeded headless runs repeat exactly.
    float headlessFrameSeconds = 1.0f / 60.0f;
    std::optional<std::string> demo;
    std::optional<std::string> screenshot;
    // Timed input events for automated play (the format is in the README).
    std::optional<std::string> inputScript;
    // The publisher stand-in: interactive, reward, fail or none.
    std::string ads = "interactive";
    // Developer keys (the stand-in's logout on F10, and more to come).
    bool debugKeys = false;
    // The frame-time label in the world, and the sky the world starts with (dusk, night, storm).
    bool showFrameTime = false;
    // Log the work of every frame from 开始游戏 to the world shown, and the worst.
    bool logFrameTimes = false;
    std::optional<std::string> sky;
    // Hours added to the wall clock the game reads (the dragon timer), for playtests.
    double clockOffsetHours = 0.0;
    // How many times as fast as the game's frames the wall clock runs (play time), for playtests.
    std::optional<double> clockRate;
    // An input script may press GateAnswer, the parental gate's right answer (tests, playtests).
    bool answerGate = false;
    // Both tutorial sequences marked as done, for playtests of the rest of the game.
    bool skipTutorial = false;
    // Words after the options, for tools such as "save dump FILE".
    std::vector<std::string> command;
};

// Parses argv and checks what it names (the data folder, the script, the screenshot's folder);
// on a mistake returns nothing and fills error, having written nothing.
std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& error);
std::string HelpText();

} // namespace app
