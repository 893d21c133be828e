/*
 * Puts files out of the way under a free name beside them, by rename or by copy, and remembers for
 * this process which ones must be moved before they are replaced. Both ways try numbered names in
 * turn and learn from the error of the attempt itself that a name is taken, so nothing can claim
 * it between a check and the use. KeepUntilSetAside records a path; SetAsideIfKept acts on the
 * record and forgets it once the file is moved or no longer found.
 */
#include "engine/core/SetAside.h"

#include "engine/core/FileFaults.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace engine {
namespace {

// Number 0 stands for the bare suffix, so 1000 names are tried in all.
constexpr int kLastNumber = 999;
// A copy aside is of a file the game read, so never larger than what any reader accepts.
constexpr std::size_t kMaxCopyBytes = std::size_t{256} << 20;

std::filesystem::path AsideName(const std::filesystem::path& path, std::string_view suffix,
                                int number) {
    // For "save.bin" and ".bad", number 0 gives "save.bin.bad" and number 2 gives
    // "save.bin.bad.2".
    std::filesystem::path aside = path;
    aside += suffix;
    if (number > 0)
        aside += fmt::format(".{}", number);
    return aside;
}

std::filesystem::path Report(std::string message, std::string* error) {
    // The message is logged only when the caller gave no place for it; the empty path returned
    // lets callers pass this on as their failure result.
    if (error)
        *error = std::move(message);
    else
        log::Error("files", "{}", message);
    return {};
}

std::string NoNameLeft(const std::filesystem::path& path, std::string_view suffix) {
    return fmt::format("{} stays where it is: every name from {} to {} is taken", path.string(),
                       AsideName(path, suffix, 0).string(),
                       AsideName(path, suffix, kLastNumber).string());
}

// Writes the bytes to a new file that did not exist; false with errno set otherwise.
bool WriteNew(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // O_EXCL makes the open fail with EEXIST when anything has the name, even a dangling link.
    int descriptor = files::OpenAt(AT_FDCWD, path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (descriptor < 0)
        return false;
    const bool ok = files::WriteAll(descriptor, path, bytes.data(), bytes.size()) &&
                    files::Sync(descriptor, path) == 0;
    // close and unlink can change errno, and CopyFileAside needs the first failure to choose
    // between the next name and giving up.
    const int saved = errno;
    ::close(descriptor);
    if (!ok) {
        ::unlink(path.c_str());
        errno = saved;
    }
    return ok;
}

// Paths are compared as spelled, so "a/b" and "a/./b" are separate records. The mutex guards each
// access to the map.
struct KeptFiles {
    std::mutex mutex;
    std::map<std::filesystem::path, std::string> suffixes;
};

KeptFiles& Kept() {
    static KeptFiles kept;
    return kept;
}

} // namespace

std::filesystem::path SetFileAside(const std::filesystem::path& path, std::string_view suffix,
                                   std::string* error) {
    for (int number = 0; number <= kLastNumber; ++number) {
        std::filesystem::path aside = AsideName(path, suffix, number);
        if (files::RenameAt(AT_FDCWD, path, AT_FDCWD, aside, true) == 0)
            return aside;
        // A taken name leads to the next number; any other error ends the search at once.
        if (errno != EEXIST && errno != ENOTEMPTY)
            return Report(
                fmt::format("cannot move {} aside: {}", path.string(), std::strerror(errno)),
                error);
    }
    return Report(NoNameLeft(path, suffix), error);
}

std::filesystem::path CopyFileAside(const std::filesystem::path& path, std::string_view suffix,
                                    std::string* error) {
    // Read once before the search, so each attempt writes the same bytes.
    FileContents contents = ReadRegularFile(path, kMaxCopyBytes);
    if (!contents.read())
        return Report(fmt::format("cannot copy {} aside: {}", path.string(),
                                  contents.problem.empty() ? "it is gone" : contents.problem),
                      error);
    for (int number = 0; number <= kLastNumber; ++number) {
        std::filesystem::path aside = AsideName(path, suffix, number);
        if (WriteNew(aside, contents.bytes))
            return aside;
        if (errno != EEXIST)
            return Report(
                fmt::format("cannot copy {} aside: {}", path.string(), std::strerror(errno)),
                error);
    }
    return Report(NoNameLeft(path, suffix), error);
}

void KeepUntilSetAside(const std::filesystem::path& path, std::string_view suffix) {
    KeptFiles& kept = Kept();
    std::lock_guard lock(kept.mutex);
    // emplace keeps the first suffix if the path is already recorded.
    kept.suffixes.emplace(path, suffix);
}

bool IsKeptUntilSetAside(const std::filesystem::path& path) {
    KeptFiles& kept = Kept();
    std::lock_guard lock(kept.mutex);
    return kept.suffixes.contains(path);
}

bool SetAsideIfKept(const std::filesystem::path& path, std::string* error) {
    KeptFiles& kept = Kept();
    // Held during the move as well, so a second thread waits and then finds the record gone.
    // SetFileAside takes no lock of its own.
    std::lock_guard lock(kept.mutex);
    auto found = kept.suffixes.find(path);
    if (found == kept.suffixes.end())
        return true;
    std::string problem;
    std::filesystem::path aside = SetFileAside(path, found->second, &problem);
    struct stat still;
    // A failed move matters only if something is still at the path; lstat also counts a dangling
    // link. The record then stays, so the next call tries again.
    if (aside.empty() && ::lstat(path.c_str(), &still) == 0) {
        Report(fmt::format("{} is not replaced while it cannot be kept aside ({})", path.string(),
                           problem),
               error);
        return false;
    }
    if (!aside.empty())
        log::Warning("files", "{} is kept as {} before anything replaces it", path.string(),
                     aside.string());
    kept.suffixes.erase(found);
    return true;
}

} // namespace engine
