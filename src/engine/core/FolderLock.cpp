/*
 * Keeps a folder to one holder at a time through an exclusive flock on a file inside it. Acquire
 * opens or creates that file and tries the lock once; on success the descriptor moves into the
 * returned object, and closing it frees the lock. The file itself stays behind, so its presence
 * does not mean that the folder is locked.
 */
#include "engine/core/FolderLock.h"

#include "engine/core/FileFaults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

std::optional<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder, Failure& failure,
                                              std::string_view name) {
    const std::filesystem::path file = folder / name;
    int descriptor = files::OpenAt(AT_FDCWD, file, O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
    if (descriptor < 0) {
        failure.message = file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the holder.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno.
        const int reason = errno;
        ::close(descriptor);
        failure.heldElsewhere = reason == EWOULDBLOCK;
        failure.message = failure.heldElsewhere ? folder.string() + " is locked by another process"
                                                : file.string() + ": " + std::strerror(reason);
        return std::nullopt;
    }
    return FolderLock(descriptor);
}

// The source is left with -1, so its destructor does not close the descriptor and drop the lock
// that the new object now holds.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

// Frees the lock held so far before taking over the other one. Without the self check, assigning
// an object to itself would close its own lock.
FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

} // namespace engine
