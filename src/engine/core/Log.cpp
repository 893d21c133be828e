/*
 * Sends log lines to stderr and to an optional file through one shared sink. Write drops messages
 * below the minimum level, formats the rest, and holds the sink's mutex while it puts a line out;
 * opening and closing the file take the same mutex, so the file cannot change in the middle of a
 * line.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>

namespace engine::log {
namespace {

struct Sink {
    std::mutex mutex;
    std::ofstream file;
    LogLevel minimum = LogLevel::Info;
};

// Created on first use, so logging also works from constructors of other static objects.
Sink& TheSink() {
    static Sink sink;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

void SetMinimumLevel(LogLevel level) {
    TheSink().minimum = level;
}
LogLevel MinimumLevel() {
    return TheSink().minimum;
}

void OpenFile(const std::filesystem::path& path) {
    Sink& sink = TheSink();
    // Warnings below go straight to stderr: Write would lock this mutex again, and std::mutex
    // cannot be locked twice by one thread.
    std::lock_guard lock(sink.mutex);
    sink.file.close();
    // A link at the log's name would have the game append to whatever it points at.
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        std::fprintf(stderr, "[warning] log: %s is a link; the log is not written there\n",
                     path.c_str());
        return;
    }
    // A successful open clears the fail bit that close sets on a stream that was not open, so the
    // test below tells only about this open.
    sink.file.open(path, std::ios::app);
    if (!sink.file)
        std::fprintf(stderr, "[warning] log: cannot open log file %s\n", path.c_str());
}

void CloseFile() {
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    sink.file.close();
}

void Write(LogLevel level, std::string_view subsystem, std::string_view message) {
    Sink& sink = TheSink();
    if (level < sink.minimum)
        return;
    std::string line = fmt::format("[{}] {}: {}\n", LevelName(level), subsystem, message);
    std::lock_guard lock(sink.mutex);
    std::fputs(line.c_str(), stderr);
    if (sink.file.is_open()) {
        sink.file << line;
        // Hands each line to the system at once, so lines already written survive a crash of the
        // program.
        sink.file.flush();
    }
}

} // namespace engine::log
