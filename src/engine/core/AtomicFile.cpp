#include "engine/core/AtomicFile.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {
namespace {

bool WriteAll(int descriptor, const std::byte* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> contents) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        log::Error("files", "cannot write {}: {}", temporary.string(), std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(descriptor, contents.data(), contents.size()) && ::fsync(descriptor) == 0;
    int savedErrno = errno;
    ok = (::close(descriptor) == 0) && ok;
    if (!ok) {
        log::Error("files", "cannot write {}: {}", temporary.string(), std::strerror(savedErrno));
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        log::Error("files", "cannot replace {}: {}", path.string(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::byte*>(contents.data()), contents.size()));
}

std::filesystem::path SetFileAside(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path aside = path;
    aside += suffix;
    for (int attempt = 1; std::filesystem::exists(aside) && attempt < 1000; ++attempt) {
        aside = path;
        aside += std::string(suffix) + "." + std::to_string(attempt);
    }
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        log::Error("files", "cannot move {} aside: {}", path.string(), error.message());
        return {};
    }
    return aside;
}

} // namespace engine
