/*
 * Writes new contents under a temporary name in the target's folder and renames the result over
 * the target. A Writer lives for one call: Write goes through the steps in order, and the
 * destructor undoes whatever is still recorded in its members, so each early return cleans up by
 * itself. The folder is opened once, and the check, the creation and the rename all work on that
 * descriptor, so they concern the same folder even if its path changes meanwhile.
 */
#include "engine/core/AtomicFile.h"

#include "engine/core/FileFaults.h"
#include "engine/core/Log.h"
#include "engine/core/SetAside.h"
#include "engine/core/TemporaryFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// Where an open folder really is, links resolved.
std::filesystem::path RealFolder(int descriptor, const std::filesystem::path& fallback) {
    char buffer[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    ssize_t length = ::readlink(self.c_str(), buffer, sizeof buffer - 1);
    if (length > 0)
        return std::filesystem::path(std::string(buffer, static_cast<std::size_t>(length)));
    // If this fails too the result is an empty path, which Confined then treats as lying outside.
    std::error_code error;
    return std::filesystem::canonical(fallback, error);
}

bool Inside(const std::filesystem::path& folder, const std::filesystem::path& root) {
    // Compares whole path elements, not characters: /data/saves2 is not inside /data/saves, while
    // the root itself counts as inside.
    return std::mismatch(root.begin(), root.end(), folder.begin(), folder.end()).first ==
           root.end();
}

// The open folder lies inside `within` (links resolved), or `within` is not given.
bool Confined(int folder, const std::filesystem::path& folderPath,
              const std::filesystem::path& within) {
    if (within.empty())
        return true;
    std::error_code error;
    std::filesystem::path root = std::filesystem::canonical(within, error);
    if (error)
        return false;
    return Inside(RealFolder(folder, folderPath), root);
}

// A file of a fresh name in the folder, created by this call alone and never through a link.
int CreateTemporary(int folder, const std::filesystem::path& target, std::string& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = TemporaryName(target);
        // The parent is there for fault matching; with an open folder OpenAt uses just the file
        // name.
        int descriptor = files::OpenAt(folder, target.parent_path() / name,
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        // Only a name already taken is worth another try; other errors go back with errno intact.
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

class Writer {
public:
    Writer(const std::filesystem::path& path, const WriteOptions& options)
        : path_(path), options_(options) {}
    ~Writer() {
        if (temporary_ >= 0)
            ::close(temporary_);
        // Needs the folder still open, so the folder is closed last.
        if (!temporaryName_.empty())
            ::unlinkat(folder_, temporaryName_.c_str(), 0);
        if (folder_ >= 0)
            ::close(folder_);
    }

    bool Write(std::span<const std::byte> contents) {
        std::string problem;
        if (!SetAsideIfKept(path_, &problem))
            return Fail(problem);
        // A bare file name has an empty parent, which cannot be opened, so the current folder
        // stands in.
        const std::filesystem::path parent =
            path_.parent_path().empty() ? "." : path_.parent_path();
        folder_ = files::OpenAt(AT_FDCWD, parent, O_RDONLY | O_DIRECTORY);
        if (folder_ < 0)
            return FailWithErrno("cannot write");
        // Checked before the temporary file is created, so a refusal leaves none behind.
        if (!Confined(folder_, parent, options_.within))
            return Fail(fmt::format("refused to write {}: it lies outside {}", path_.string(),
                                    options_.within.string()));
        temporary_ = CreateTemporary(folder_, path_, temporaryName_);
        if (temporary_ < 0) {
            // The name still holds the last attempt, which may be someone else's file; left set,
            // the destructor would delete it.
            temporaryName_.clear();
            return FailWithErrno("cannot write");
        }
        const std::filesystem::path temporaryPath = parent / temporaryName_;
        // The data must be on the device before the rename, or a crash could leave the target's
        // name on incomplete contents.
        if (!files::WriteAll(temporary_, temporaryPath, contents.data(), contents.size()) ||
            files::Sync(temporary_, temporaryPath) != 0)
            return FailWithErrno("cannot write");
        const int closed = ::close(temporary_);
        // Reset even when the close failed, since the destructor would otherwise close the same
        // number again.
        temporary_ = -1;
        if (closed != 0)
            return FailWithErrno("cannot write");
        if (files::RenameAt(folder_, temporaryPath, folder_, path_) != 0)
            return FailWithErrno("cannot replace");
        // The temporary name was used up by the rename, so there is nothing left to remove.
        temporaryName_.clear();
        ::fsync(folder_);
        return true;
    }

private:
    bool FailWithErrno(std::string_view what) {
        return Fail(fmt::format("{} {}: {}", what, path_.string(), std::strerror(errno)));
    }
    bool Fail(std::string message) {
        if (options_.error)
            *options_.error = std::move(message);
        else
            log::Error("files", "{}", message);
        return false;
    }

    // Held by reference, which is enough because the Writer does not outlive the call that made
    // it.
    const std::filesystem::path& path_;
    const WriteOptions& options_;
    int folder_ = -1;
    int temporary_ = -1;
    std::string temporaryName_;
};

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> contents,
                         const WriteOptions& options) {
    return Writer(path, options).Write(contents);
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         const WriteOptions& options) {
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::byte*>(contents.data()), contents.size()),
        options);
}

} // namespace engine
