/*
 * Loads a whole regular file into memory under a size limit. The path is opened once, and the
 * later steps work on that descriptor: type and size are checked first, then the bytes go into a
 * buffer that grows if the file turns out longer than reported. Problems come back as a status
 * with a text.
 */
#include "engine/core/FileRead.h"

#include "engine/core/FileFaults.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

FileContents Unreadable(std::string problem) {
    FileContents contents;
    contents.status = FileContents::Status::Unreadable;
    contents.problem = std::move(problem);
    return contents;
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file";
    if (S_ISSOCK(mode))
        return "is a socket, not a file";
    return "is not a regular file";
}

// Owns the descriptor, so each early return in ReadRegularFile closes it. A negative value is a
// failed open and is not closed.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace

FileContents ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // Not blocking, so that opening a named pipe with no writer returns at once.
    OpenFile file(files::OpenAt(AT_FDCWD, path, O_RDONLY | O_NONBLOCK));
    if (file.get() < 0) {
        // A file under something that is not a folder cannot be there either.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return Unreadable(std::strerror(errno));
    }
    struct stat info;
    // Asks the descriptor, not the path, so type and size belong to the very file read below even
    // if the name is given to another file meanwhile.
    if (::fstat(file.get(), &info) != 0)
        return Unreadable(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return Unreadable(KindOf(info.st_mode));
    const auto size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    if (size > maxBytes)
        return Unreadable(
            fmt::format("is {} bytes, more than the {} a file of its kind may be", size, maxBytes));
    FileContents contents;
    contents.status = FileContents::Status::Read;
    // One byte more than allowed shows a file that grew while it was read.
    contents.bytes.resize(std::min(size, maxBytes) + 1);
    std::size_t filled = 0;
    while (filled < contents.bytes.size()) {
        ssize_t got = files::Read(file.get(), path, contents.bytes.data() + filled,
                                  contents.bytes.size() - filled);
        if (got < 0)
            return Unreadable(std::strerror(errno));
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
        // A full buffer may mean that more bytes follow, so it doubles, up to one past the limit.
        // With a limit of 100 and a reported size of 10 it can go 11, 22, 44, 88, 101; a 101st
        // byte ends the loop and the file is refused.
        if (filled == contents.bytes.size() && filled <= maxBytes)
            contents.bytes.resize(std::min(filled * 2, maxBytes + 1));
    }
    if (filled > maxBytes)
        return Unreadable(
            fmt::format("grew past the {} bytes a file of its kind may be", maxBytes));
    // Cuts off the spare room, at least the one extra byte when the size did not change.
    contents.bytes.resize(filled);
    return contents;
}

} // namespace engine
