#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Whole-file and whole-folder work for keeping copies of a folder: durable copies, shared
// files, renames and removals that never follow a link out of the folder they were given.
// Every call reports a failure through its result (and `error` where given), never by throwing;
// the reads, writes, flushes, renames and new folders go through the file layer's fault seam.
namespace tree {

// A new file `to` with the bytes of `from`, flushed to the device; on failure no `to` is left.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string& error);
// A new file `to` with `contents`, flushed to the device; on failure no `to` is left.
bool WriteNewFile(const std::filesystem::path& to, std::span<const std::byte> contents,
                  std::string& error);
// The whole file, or false when it cannot be read.
bool ReadFile(const std::filesystem::path& path, std::vector<std::byte>& contents);

enum class Shared { Linked, Copied, Failed };
// Makes `to` a second name of `from` (a hard link) where the file system has them, and a copy
// otherwise. Only for files that are never changed in place.
Shared LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::string& error);
// True when both are regular files with the same bytes.
bool SameContents(const std::filesystem::path& a, const std::filesystem::path& b);

// Flushes a folder's entries (new names, renames) to the device.
void SyncFolder(const std::filesystem::path& folder);
// Renames a file or folder and flushes the folders on both sides. Fails if `to` exists.
bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);
// Makes one new folder; fails if it exists.
bool MakeFolder(const std::filesystem::path& path, std::string& error);
// Removes a folder and all it holds; a link inside (or the folder itself, if a link) is removed
// as a link, never followed. True when nothing is left (or nothing was there).
bool Remove(const std::filesystem::path& path, std::string& error);
// A regular file or a real folder, not a link to one.
bool IsPlainFile(const std::filesystem::path& path);
bool IsPlainFolder(const std::filesystem::path& path);

} // namespace tree
} // namespace engine
