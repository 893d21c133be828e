/*
 * Names temporary files and clears out those whose writer has gone. The name carries the process
 * id and a count, and RemoveStaleTemporaries reads that pattern back to ask whether the process
 * still exists, so TemporaryName and IsStale must change together.
 */
#include "engine/core/TemporaryFiles.h"

#include "engine/core/Log.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kSuffix = ".tmp";

template <typename Number>
bool ParseWhole(std::string_view text, Number& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end check is what rejects
    // "12x".
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool ProcessGone(pid_t pid) {
    // Signal 0 only tests for existence. A process of another user fails with EPERM and counts as
    // running.
    return pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH);
}

// "NAME.PID-N.tmp" of a writer that is gone, or an earlier version's fixed "NAME.tmp" of a save
// or preference file.
bool IsStale(std::string_view name) {
    if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix))
        return false;
    name.remove_suffix(kSuffix.size());
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    // "save.bin.412-3.tmp" has lost ".tmp" by now, so the mark is "412-3": process 412, count 3.
    std::string_view mark = name.substr(dot + 1);
    const auto dash = mark.find('-');
    pid_t pid = 0;
    unsigned long count = 0;
    if (dash != std::string_view::npos && ParseWhole(mark.substr(0, dash), pid) &&
        ParseWhole(mark.substr(dash + 1), count))
        return pid != ::getpid() && ProcessGone(pid);
    return mark == "bin" || mark == "txt";
}

} // namespace

std::string TemporaryName(const std::filesystem::path& target) {
    // Atomic, so threads saving at once get different numbers.
    static std::atomic<unsigned long> count = 0;
    return fmt::format("{}.{}-{}{}", target.filename().string(), ::getpid(), ++count, kSuffix);
}

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code error;
    int removed = 0;
    // An error ends the loop and the count so far is returned; a missing folder gives 0.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!IsStale(name))
            continue;
        // lstat looks at a link itself, not its target.
        struct stat entry;
        if (::lstat(it->path().c_str(), &entry) != 0 ||
            !(S_ISREG(entry.st_mode) || S_ISLNK(entry.st_mode)))
            continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
            log::Info("files", "removed {}, left over by a writer that did not finish",
                      it->path().string());
        }
    }
    return removed;
}

} // namespace engine
