#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// A lock on a folder held for as long as the object lives (and by the system, not the file: a
// killed holder frees it). Two games on one data folder would replace each other's files.
class FolderLock {
public:
    struct Failure {
        // Another process holds the lock (rather than no lock file could be made).
        bool heldElsewhere = false;
        std::string message;
    };
    // Locks the folder through the file `name` in it; none, with `failure` saying why, when it
    // cannot.
    static std::optional<FolderLock> Acquire(const std::filesystem::path& folder, Failure& failure,
                                             std::string_view name = "hatchling.lock");
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

} // namespace engine
