#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Messages go to stderr and, once a file is opened, to the log file as well.
// Each line carries its level and the subsystem that wrote it.
namespace log {

void SetMinimumLevel(LogLevel level);
LogLevel MinimumLevel();
// Opens (appending) the log file; failure is reported on stderr and logging goes on without it.
void OpenFile(const std::filesystem::path& path);
void CloseFile();
void Write(LogLevel level, std::string_view subsystem, std::string_view message);

template <typename... Args>
void Debug(std::string_view subsystem, fmt::format_string<Args...> format, Args&&... args) {
    if (MinimumLevel() <= LogLevel::Debug)
        Write(LogLevel::Debug, subsystem, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(std::string_view subsystem, fmt::format_string<Args...> format, Args&&... args) {
    if (MinimumLevel() <= LogLevel::Info)
        Write(LogLevel::Info, subsystem, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(std::string_view subsystem, fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, subsystem, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(std::string_view subsystem, fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, subsystem, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace log
} // namespace engine
