#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Files the game could not use are kept under a new name beside them, never deleted and never
// overwritten: NAME + suffix, else NAME + suffix + ".1" up to ".999". When every name is taken
// the file stays where it is and the caller is told.

// Moves the file (or folder, or link) aside and returns its new name, or an empty path (with
// the reason in `error`, or else in the log) if it could not be moved.
std::filesystem::path SetFileAside(const std::filesystem::path& path, std::string_view suffix,
                                   std::string* error = nullptr);
// Copies a regular file aside, leaving the original in place; same names and result.
std::filesystem::path CopyFileAside(const std::filesystem::path& path, std::string_view suffix,
                                    std::string* error = nullptr);

// The file at `path` could not be read: before anything replaces it, WriteFileAtomically moves
// it aside under `suffix`, and refuses to write while it cannot. For this run of the program.
void KeepUntilSetAside(const std::filesystem::path& path, std::string_view suffix);
bool IsKeptUntilSetAside(const std::filesystem::path& path);
// Moves a kept file aside now, if it is one; false when it is kept and could not be moved.
bool SetAsideIfKept(const std::filesystem::path& path, std::string* error);

} // namespace engine
