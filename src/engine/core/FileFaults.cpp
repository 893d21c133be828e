/*
 * Wraps the system's file calls so that chosen ones can be made to fail on demand. Each wrapper
 * first asks the shared fault table, and on a match returns -1 with errno set, just as the real
 * call would, so callers need no separate path for injected errors. Paths are passed along with
 * descriptors because faults are matched by path. With no faults set, a wrapper costs one atomic
 * read on top of its call.
 */
#include "engine/core/FileFaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// An empty pathPart matches any path. A positive times counts down to 0, which means used up; a
// negative one never runs out.
struct Fault {
    FileStep step;
    int error;
    std::string pathPart;
    int times;
};

struct FaultTable {
    std::mutex mutex;
    std::vector<Fault> faults;
    int failed = 0;
    // Checked without the lock so that a game that never injects pays nothing.
    std::atomic<bool> any = false;
};

// Built on first use, so it is ready even for file calls made while other statics are being
// initialised.
FaultTable& Table() {
    static FaultTable table;
    return table;
}

// The error the step is to fail with on this path, or 0; uses up one of the fault's times.
int TakeFault(FileStep step, const std::filesystem::path& path,
              const std::filesystem::path& other = {}) {
    FaultTable& table = Table();
    // Relaxed order is enough because the flag only decides whether to look; the faults themselves
    // are read under the lock.
    if (!table.any.load(std::memory_order_relaxed))
        return 0;
    std::lock_guard lock(table.mutex);
    // The first match in order of injection wins. A Write fault with times 2 fails two matching
    // writes, and the third goes on to later faults or the real call.
    for (Fault& fault : table.faults) {
        if (fault.step != step || fault.times == 0)
            continue;
        const bool matches = fault.pathPart.empty() ||
                             path.native().find(fault.pathPart) != std::string::npos ||
                             other.native().find(fault.pathPart) != std::string::npos;
        if (!matches)
            continue;
        if (fault.times > 0)
            --fault.times;
        ++table.failed;
        return fault.error;
    }
    return 0;
}

// What the *at call is given: the file name inside an open folder, else the path itself.
const char* AtName(int at, const std::filesystem::path& path, std::filesystem::path& name) {
    // A path that already names the folder would be applied twice: "saves/a.tmp" relative to an
    // open "saves" would mean saves/saves/a.tmp. The result may point into name, so the caller
    // must keep that alive through the system call.
    if (at == AT_FDCWD)
        return path.c_str();
    name = path.filename();
    return name.c_str();
}

int Refuse(int error) {
    errno = error;
    return -1;
}

} // namespace

// The error must not be 0, since the wrappers take 0 to mean that no fault applies.
void FileFaults::Inject(FileStep step, int error, std::string pathPart, int times) {
    FaultTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.faults.push_back({step, error, std::move(pathPart), times});
    table.any = true;
}

void FileFaults::Clear() {
    FaultTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.faults.clear();
    // The count starts over too, so Failed() tells of failures since the last Clear.
    table.failed = 0;
    table.any = false;
}

int FileFaults::Failed() {
    FaultTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.failed;
}

namespace files {

namespace {

// A signal landing mid-call is no failure of the file; the call is simply made again.
template <typename Call>
auto RetryOnInterrupt(Call call) {
    decltype(call()) result;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

} // namespace

int OpenAt(int at, const std::filesystem::path& path, int flags, mode_t mode) {
    // The table is asked once, outside the retry, so an injected EINTR reaches the caller instead
    // of being retried.
    if (int error = TakeFault(FileStep::Open, path))
        return Refuse(error);
    std::filesystem::path name;
    const char* opened = AtName(at, path, name);
    // Close-on-exec keeps the descriptor from leaking into programs started later.
    return RetryOnInterrupt([&] { return ::openat(at, opened, flags | O_CLOEXEC, mode); });
}

ssize_t Read(int descriptor, const std::filesystem::path& path, void* buffer, std::size_t size) {
    if (int error = TakeFault(FileStep::Read, path))
        return Refuse(error);
    return RetryOnInterrupt([&] { return ::read(descriptor, buffer, size); });
}

ssize_t Write(int descriptor, const std::filesystem::path& path, const void* data,
              std::size_t size) {
    if (int error = TakeFault(FileStep::Write, path))
        return Refuse(error);
    return RetryOnInterrupt([&] { return ::write(descriptor, data, size); });
}

bool WriteAll(int descriptor, const std::filesystem::path& path, const void* data,
              std::size_t size) {
    const auto* bytes = static_cast<const std::byte*>(data);
    while (size > 0) {
        // A write may take fewer bytes than asked: if 6 of 10 are taken, the next call starts at
        // byte 6 with 4 left. Each round asks the fault table again, so a fault can use up one of
        // its times per round.
        ssize_t written = Write(descriptor, path, bytes, size);
        if (written < 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

int Sync(int descriptor, const std::filesystem::path& path) {
    if (int error = TakeFault(FileStep::Sync, path))
        return Refuse(error);
    return ::fsync(descriptor);
}

int RenameAt(int fromAt, const std::filesystem::path& from, int toAt,
             const std::filesystem::path& to, bool noReplace) {
    // Both paths are offered, so a fault may name either the source or the target.
    if (int error = TakeFault(FileStep::Rename, from, to))
        return Refuse(error);
    std::filesystem::path fromName, toName;
    const char* source = AtName(fromAt, from, fromName);
    const char* target = AtName(toAt, to, toName);
    // A plain rename replaces an existing target in one step, which WriteFileAtomically relies on.
    if (!noReplace)
        return ::renameat(fromAt, source, toAt, target);
    if (::renameat2(fromAt, source, toAt, target, RENAME_NOREPLACE) == 0)
        return 0;
    // These two mean that the exclusive rename is not supported; anything else, such as EEXIST for
    // a taken name, is the real answer.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the exclusive rename: a hard link cannot replace either, and for a
    // folder (which cannot be linked) a check just before the rename is the best there is.
    if (::linkat(fromAt, source, toAt, target, 0) == 0)
        return ::unlinkat(fromAt, source, 0);
    // EPERM is what linking a folder gives, or a file system without hard links; other errors,
    // EEXIST among them, are final.
    if (errno != EPERM)
        return -1;
    struct stat existing;
    // Links are not followed, so even a link that leads nowhere counts as a taken name.
    if (::fstatat(toAt, target, &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return Refuse(EEXIST);
    return ::renameat(fromAt, source, toAt, target);
}

int MakeFolder(const std::filesystem::path& path) {
    if (int error = TakeFault(FileStep::MakeFolder, path))
        return Refuse(error);
    return ::mkdir(path.c_str(), 0755);
}

// Works down from the top: for /a/b/c it tries /a, then /a/b, then /a/b/c. Folders made before a
// failure stay.
bool MakeFolders(const std::filesystem::path& path, std::string& error) {
    std::filesystem::path partial;
    for (const auto& part : path) {
        partial /= part;
        // The root needs no making, and a trailing slash yields an empty last part.
        if (part.empty() || part == partial.root_path())
            continue;
        struct stat existing;
        // stat follows links, so a link to a folder passes as a folder.
        if (::stat(partial.c_str(), &existing) == 0) {
            if (S_ISDIR(existing.st_mode))
                continue;
            error = partial.string() + " is not a folder";
            return false;
        }
        // EEXIST is let through because another process may make the folder between the stat and
        // this call.
        if (MakeFolder(partial) != 0 && errno != EEXIST) {
            error = partial.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

} // namespace files
} // namespace engine
