#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct WriteOptions {
    // When set, the file must lie in this folder or below it once links are resolved; a path
    // that leads anywhere else is refused.
    std::filesystem::path within;
    // When set, the reason for a failure is put here instead of into the log.
    std::string* error = nullptr;
};

// Replaces the file's contents so that, whatever happens mid-way (a crash, a power cut), the file
// holds either the old contents or the new, never a mix: a temporary file of a name no other
// writer uses is created beside it (never through an existing link), written, flushed to the
// device and renamed over it, and the folder is flushed. A link at the file's own name is
// replaced, never followed. A file marked with KeepUntilSetAside is first moved aside. False when
// the new contents did not reach the disk; the old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> contents,
                         const WriteOptions& options = {});
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         const WriteOptions& options = {});

} // namespace engine
