#include "AppOptions.h"

#include "game/DebugView.h"
#include "publisher/PublisherService.h"

#include <charconv>
#include <string_view>

namespace app {
namespace {

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string HelpText() {
    return "usage: hatchling [options] [tool arguments]\n"
           "  --version            print the version and quit\n"
           "  --help               print this help and quit\n"
           "  --data-dir DIR       keep saves, preferences and the log under DIR\n"
           "  --headless           run without a window (each frame advances a fixed step)\n"
           "  --frames N           run N frames, then quit as the application would\n"
           "  --frame-time SECONDS game time of one headless or scripted frame (default 1/60)\n"
           "  --seed N             seed the global random generator, for repeatable runs\n"
           "  --demo NAME          run an engine demo instead of the game\n"
           "  --screenshot FILE    write the last rendered frame to FILE (PNG)\n"
           "  --input-script FILE  play timed input events from FILE (see the README)\n"
           "  --ads MODE           publisher stand-in: interactive (default), reward, fail, none\n"
           "  --debug-keys         developer keys (F10: the stand-in's logout; F12: erase every\n"
           "                       preference: unlocks, settings, progress)\n"
           "  --show-frame-time    show the frame time in the corner of the world\n"
           "  --sky WORD           start the world at dusk, at night or in a storm\n";
}

std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& error) {
    AppOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        if (arg == "--version") {
            options.showVersion = true;
        } else if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--data-dir") {
            auto dir = value(arg);
            if (!dir)
                return std::nullopt;
            options.dataDir = std::string(*dir);
        } else if (arg == "--frames") {
            auto text = value(arg);
            std::int64_t frames = 0;
            if (!text || !ParseNumber(*text, frames) || frames < 0) {
                error = "--frames needs a number of frames";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (arg == "--frame-time") {
            auto text = value(arg);
            float seconds = 0.0f;
            if (!text || !ParseNumber(*text, seconds) || !(seconds > 0.0f)) {
                error = "--frame-time needs a positive number of seconds";
                return std::nullopt;
            }
            options.headlessFrameSeconds = seconds;
        } else if (arg == "--seed") {
            auto text = value(arg);
            std::uint64_t seed = 0;
            if (!text || !ParseNumber(*text, seed)) {
                error = "--seed needs a whole number";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--demo") {
            auto name = value(arg);
            if (!name)
                return std::nullopt;
            options.demo = std::string(*name);
        } else if (arg == "--screenshot") {
            auto file = value(arg);
            if (!file)
                return std::nullopt;
            options.screenshot = std::string(*file);
        } else if (arg == "--input-script") {
            auto file = value(arg);
            if (!file)
                return std::nullopt;
            options.inputScript = std::string(*file);
        } else if (arg == "--ads") {
            auto mode = value(arg);
            StandInMode parsed;
            if (!mode || !ParseStandInMode(*mode, parsed)) {
                error = "--ads needs interactive, reward, fail or none";
                return std::nullopt;
            }
            options.ads = std::string(*mode);
        } else if (arg == "--debug-keys") {
            options.debugKeys = true;
        } else if (arg == "--show-frame-time") {
            options.showFrameTime = true;
        } else if (arg == "--sky") {
            auto word = value(arg);
            if (!word || !DebugView::IsSkyWord(std::string(*word))) {
                error = "--sky needs dusk, night or storm";
                return std::nullopt;
            }
            options.sky = std::string(*word);
        } else if (arg.starts_with("--")) {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else {
            options.command.emplace_back(arg);
        }
    }
    return options;
}

} // namespace app
