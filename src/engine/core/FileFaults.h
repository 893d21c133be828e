#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// The steps of file work that a failing disk can refuse. Every read, write, rename and folder
// creation of the file layer goes through the calls below, so a test can make the real code
// meet a full disk, a read-only folder or a failing card, even when it runs as root.
enum class FileStep { Open, Read, Write, Sync, Rename, MakeFolder };

// The test seam. An injected fault makes `step` fail with the error number `error` (ENOSPC,
// EROFS, EIO, ...) on every path that contains `pathPart` (every path when it is empty), for
// the next `times` calls, or until cleared when `times` is negative. Faults add up; Clear drops
// them all.
class FileFaults {
public:
    static void Inject(FileStep step, int error, std::string pathPart = {}, int times = -1);
    static void Clear();
    // How many calls an injected fault has failed so far, over all faults since Clear.
    static int Failed();
};

// Injects a fault for the lifetime of the object, and clears all faults when it ends.
class ScopedFileFault {
public:
    ScopedFileFault(FileStep step, int error, std::string pathPart = {}, int times = -1) {
        FileFaults::Inject(step, error, std::move(pathPart), times);
    }
    ~ScopedFileFault() { FileFaults::Clear(); }
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;
};

// The system calls of the file layer, each failing (-1 with errno set) where a fault applies.
// `at` is an open folder or AT_FDCWD: with a folder, `path` is still the full path (faults match
// on it) and its file name is what is opened or renamed in that folder.
namespace files {
int OpenAt(int at, const std::filesystem::path& path, int flags, mode_t mode = 0);
ssize_t Read(int descriptor, const std::filesystem::path& path, void* buffer, std::size_t size);
ssize_t Write(int descriptor, const std::filesystem::path& path, const void* data,
              std::size_t size);
// Writes all of it, however many calls that takes; false (errno set) at the first failure.
bool WriteAll(int descriptor, const std::filesystem::path& path, const void* data,
              std::size_t size);
int Sync(int descriptor, const std::filesystem::path& path);
// Never replaces an existing `to` when `noReplace` is set (EEXIST instead).
int RenameAt(int fromAt, const std::filesystem::path& from, int toAt,
             const std::filesystem::path& to, bool noReplace = false);
int MakeFolder(const std::filesystem::path& path);
// Creates the folder and its missing parents; false with `error` set when it could not.
bool MakeFolders(const std::filesystem::path& path, std::string& error);
} // namespace files

} // namespace engine
