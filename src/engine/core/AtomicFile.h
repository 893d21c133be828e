#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace engine {

// Replaces the file's contents so that, whatever happens mid-way (a crash, a power cut), the file
// holds either the old contents or the new, never a mix: a temporary file beside it is written,
// flushed to the device and renamed over it, and the folder is flushed. False (with a log line)
// when it could not be written; the old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> contents);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Moves a damaged file out of the way under a new name beside it (never deleting it), and returns
// that name, or an empty path if it could not be moved.
std::filesystem::path SetFileAside(const std::filesystem::path& path, std::string_view suffix);

} // namespace engine
