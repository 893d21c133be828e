/*
 * Turns the command line into one AppOptions value, or into a message saying why it cannot be
 * used. ParseOptions goes through argv once from left to right: numbers and mode words are checked
 * on the spot, paths are only stored, and words that are no options are collected in order.
 * CheckWords and CheckPaths then judge the finished result. The path checks only look at the disk,
 * and KindOf's phrases serve them both as an answer to compare and as text for the user.
 */
#include "AppOptions.h"

#include "game/DebugView.h"
#include "publisher/PublisherService.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace app {
namespace {

// from_chars may stop early and still succeed, so it must also have reached the end of the text:
// "60x" reads 60, stops at the x and is refused. Empty text, leading spaces, a plus sign and
// numbers too big for the type fail too. For floating types "nan" and "inf" do parse, and are left
// to the caller.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A single dash does not count, apart from -h, so that a negative number can be a value:
// `--clock-offset -5` reads -5, while `--clock-offset --seed` is refused.
bool LooksLikeAnOption(std::string_view word) {
    return word.starts_with("--") || word == "-h";
}

// Words after the options belong to a demo (`--demo render tint`) or to a tool (`save dump
// FILE`, `restore ...`, which check their own); anywhere else they are a mistake, never ignored.
bool CheckWords(const AppOptions& options, std::string& error) {
    if (options.command.empty() || options.demo || options.command.front() == "save" ||
        options.command.front() == "restore")
        return true;
    error = fmt::format("unexpected argument \"{}\"", options.command.front());
    return false;
}

// The callers compare these phrases word for word, so changing one here means changing the checks
// below. Links are followed: a link to a folder is a folder.
std::string KindOf(const std::filesystem::path& path) {
    std::error_code failed;
    auto status = std::filesystem::status(path, failed);
    // The type is asked before the error code, so that a missing path gets its own phrase. The
    // default case is left with failed lookups and with things such as devices.
    switch (status.type()) {
    case std::filesystem::file_type::not_found:
        return "does not exist";
    case std::filesystem::file_type::directory:
        return "is a folder";
    case std::filesystem::file_type::regular:
        return "is a file";
    default:
        return failed ? "cannot be looked at (" + failed.message() + ")" : "is not a plain file";
    }
}

// Returns false in every case, so that a check can fill error and fail in one statement, as in:
// --screenshot "out/a.png": its folder does not exist.
bool Refuse(std::string& error, std::string_view option, const std::string& path,
            const std::string& why) {
    error = fmt::format("{} \"{}\": {}", option, path, why);
    return false;
}

// The data folder: empty would mean the current folder, and a file cannot hold saves.
bool CheckDataDir(std::string_view from, const std::string& dir, std::string& error) {
    // Has to come first: KindOf says "does not exist" for an empty name, which the test below
    // accepts.
    if (dir.empty())
        return Refuse(error, from, dir, "an empty name is no folder");
    std::string kind = KindOf(dir);
    if (kind != "is a folder" && kind != "does not exist")
        return Refuse(error, from, dir, kind + "; it must be a folder (or not exist yet)");
    return true;
}

// Everything given by path is checked before anything is written, so that a mistake ends the
// run with nothing in the user's folders.
bool CheckPaths(const AppOptions& options, std::string& error) {
    if (options.dataDir && !CheckDataDir("--data-dir", *options.dataDir, error))
        return false;
    // The variable counts only without --data-dir. Set but empty, it is passed over here, whereas
    // an empty --data-dir is an error.
    const char* fromEnvironment = std::getenv("HATCHLING_DATA_DIR");
    if (!options.dataDir && fromEnvironment && *fromEnvironment &&
        !CheckDataDir("HATCHLING_DATA_DIR", fromEnvironment, error))
        return false;
    if (options.inputScript) {
        std::string kind = KindOf(*options.inputScript);
        // The script is input, so it must exist already; a missing file is refused here, unlike
        // for the other paths.
        if (kind != "is a file")
            return Refuse(error, "--input-script", *options.inputScript,
                          kind + "; it must be a script file");
    }
    if (options.screenshot) {
        const std::filesystem::path file = *options.screenshot;
        std::string kind = KindOf(file);
        if (kind != "is a file" && kind != "does not exist")
            return Refuse(error, "--screenshot", *options.screenshot,
                          kind + "; it must name a PNG file");
        // A bare name such as shot.png has an empty parent path, which KindOf would call missing,
        // so the current folder is looked at instead.
        const std::filesystem::path parent =
            file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
        if (std::string parentKind = KindOf(parent); parentKind != "is a folder")
            return Refuse(error, "--screenshot", *options.screenshot, "its folder " + parentKind);
    }
    return true;
}

} // namespace

// Written by hand, with nothing tying it to the comparisons in ParseOptions: an option added or
// renamed there has to be changed here too.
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
           "  --log-frame-times    log each frame's work from 开始游戏 to the world shown\n"
           "  --sky WORD           start the world at dusk, at night or in a storm\n"
           "  --clock-offset HOURS shift the game's wall clock (the daily dragon offer)\n"
           "  --clock-rate RATE    run the game's wall clock RATE times as fast (play time)\n"
           "  --answer-gate        let an input script answer the parental gate (GateAnswer)\n"
           "  --skip-tutorial      mark both tutorial sequences done (playtests of other parts)\n"
           "tools:\n"
           "  save dump FILE | save pack JSON FILE      look into or write a save file\n"
           "  restore list | restore make | restore apply N\n"
           "                       the world's restore points (see the README)\n";
}

std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& error) {
    AppOptions options;
    // Starts after the program's name. An option given twice keeps its last value: `--seed 1
    // --seed 2` leaves 2.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the word after the current option and moves i onto it, so that the loop's own ++i
        // steps past both. With `--frames 60` at i = 1 it returns argv[2] and leaves i at 2; the
        // next turn starts at 3. On failure i stays put and error is set.
        auto value = [&](std::string_view name) -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            // "--screenshot --headless" is a forgotten file name, not a file named --headless.
            std::string_view next = argv[i + 1];
            if (LooksLikeAnOption(next)) {
                error = fmt::format("{} needs a value, not the option {}", name, next);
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
            // A missing value must be ruled out before *text is read. The message then replaces
            // the one from value(). Zero is allowed and runs no frame at all.
            if (!text || !ParseNumber(*text, frames) || frames < 0) {
                error = "--frames needs a number of frames";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (arg == "--frame-time") {
            auto text = value(arg);
            float seconds = 0.0f;
            // A comparison with NaN is false, so !(seconds > 0) refuses "nan", while seconds <= 0
            // would let it in.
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
            // The parsed mode serves only as a test; the word itself is stored, and
            // Application::StartPublisherService parses it again.
            if (!mode || !ParseStandInMode(*mode, parsed)) {
                error = "--ads needs interactive, reward, fail or none";
                return std::nullopt;
            }
            options.ads = std::string(*mode);
        } else if (arg == "--debug-keys") {
            options.debugKeys = true;
        } else if (arg == "--skip-tutorial") {
            options.skipTutorial = true;
        } else if (arg == "--show-frame-time") {
            options.showFrameTime = true;
        } else if (arg == "--log-frame-times") {
            options.logFrameTimes = true;
        } else if (arg == "--clock-offset") {
            auto text = value(arg);
            double hours = 0.0;
            // The limit is 878,400 hours, about a hundred years, in either direction. isfinite is
            // needed for NaN, which the comparison with the limit would not catch.
            if (!text || !ParseNumber(*text, hours) || !std::isfinite(hours) ||
                std::abs(hours) > 24.0 * 366.0 * 100.0) {
                error = "--clock-offset needs a number of hours";
                return std::nullopt;
            }
            options.clockOffsetHours = hours;
        } else if (arg == "--clock-rate") {
            auto text = value(arg);
            double rate = 0.0;
            if (!text || !ParseNumber(*text, rate) || !std::isfinite(rate) || !(rate > 0.0) ||
                rate > 100000.0) {
                error = "--clock-rate needs a number above 0 (at most 100000)";
                return std::nullopt;
            }
            options.clockRate = rate;
        } else if (arg == "--answer-gate") {
            options.answerGate = true;
        } else if (arg == "--sky") {
            auto word = value(arg);
            if (!word || !DebugView::IsSkyWord(std::string(*word))) {
                error = "--sky needs dusk, night or storm";
                return std::nullopt;
            }
            // A lone "-" is kept as a plain word; "--" or a stray "-5" ends here as an unknown
            // option.
            options.sky = std::string(*word);
        } else if (arg.size() > 1 && arg.starts_with("-")) {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else {
            options.command.emplace_back(arg);
        }
    }
    // Only now are all options known: in `tint --demo render` the word comes before the option
    // that allows it. CheckPaths is not reached when the words are wrong.
    if (!CheckWords(options, error) || !CheckPaths(options, error))
        return std::nullopt;
    return options;
}

} // namespace app
