/*
 * Copies, links, compares, renames and removes files and folders so that finished changes are
 * flushed to the device. Copying reads the source into memory and hands it to the routine that
 * creates new files; linking falls back on that same copy. Renames and removals flush the parent
 * folders afterwards, since a changed name is stored in its folder and not in the file. Failures
 * come back as a result, with text built from the path and the system's reason in the calls that
 * take an error string.
 */
#include "engine/core/FileTree.h"

#include "engine/core/FileFaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine::tree {
namespace {

std::string Describe(const std::filesystem::path& path, int number) {
    return path.string() + ": " + std::strerror(number);
}

// Write may take only part of the data, so the loop moves on by what was written: of 100 bytes
// with 60 taken, the next call offers the last 40. An interrupted call is repeated with the same
// range. Other failures leave errno for the caller.
bool WriteAll(int descriptor, const std::filesystem::path& path, const std::byte* data,
              std::size_t size) {
    while (size > 0) {
        ssize_t written = files::Write(descriptor, path, data, size);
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

} // namespace

// O_NOFOLLOW makes the open fail when the last part of the path is a link. After a failed read,
// contents may hold the bytes that came before the failure, so use it only when the result is
// true.
bool ReadFile(const std::filesystem::path& path, std::vector<std::byte>& contents) {
    contents.clear();
    int descriptor = files::OpenAt(AT_FDCWD, path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    std::byte buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        ssize_t got = files::Read(descriptor, path, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        contents.insert(contents.end(), buffer, buffer + got);
    }
    ::close(descriptor);
    return ok;
}

bool WriteNewFile(const std::filesystem::path& to, std::span<const std::byte> contents,
                  std::string& error) {
    // O_EXCL refuses a name that already exists. That failure returns before the unlink below, so
    // a file that was there before is never removed.
    int descriptor =
        files::OpenAt(AT_FDCWD, to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0) {
        error = Describe(to, errno);
        return false;
    }
    bool ok = WriteAll(descriptor, to, contents.data(), contents.size()) &&
              files::Sync(descriptor, to) == 0;
    // Saved at once, because close and unlink may overwrite errno.
    int failure = errno;
    // close stands first in the condition so that it runs even when writing has already failed.
    ok = ::close(descriptor) == 0 && ok;
    if (!ok) {
        error = Describe(to, failure);
        ::unlink(to.c_str());
    }
    return ok;
}

bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string& error) {
    std::vector<std::byte> contents;
    if (!ReadFile(from, contents)) {
        error = Describe(from, errno);
        return false;
    }
    return WriteNewFile(to, contents, error);
}

Shared LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::string& error) {
    // Any failure to link leads to the copy, not just a file system without links. If `to` already
    // exists, the copy fails as well and the result is Failed.
    if (::link(from.c_str(), to.c_str()) == 0)
        return Shared::Linked;
    return CopyFile(from, to, error) ? Shared::Copied : Shared::Failed;
}

// Compares types and sizes first, so files of different length are told apart without reading
// them. Otherwise both are held in memory in full at the same time.
bool SameContents(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (!IsPlainFile(a) || !IsPlainFile(b))
        return false;
    std::error_code sizeError;
    if (std::filesystem::file_size(a, sizeError) != std::filesystem::file_size(b, sizeError) ||
        sizeError)
        return false;
    std::vector<std::byte> left, right;
    return ReadFile(a, left) && ReadFile(b, right) && left == right;
}

void SyncFolder(const std::filesystem::path& folder) {
    // The parent path of a bare file name is empty, which stands for the current folder.
    const std::filesystem::path path = folder.empty() ? "." : folder;
    int descriptor = files::OpenAt(AT_FDCWD, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        files::Sync(descriptor, path);
        ::close(descriptor);
    }
}

bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
            std::string& error) {
    // Never over an existing name: a plain rename would replace an empty folder at `to`.
    if (files::RenameAt(AT_FDCWD, from, AT_FDCWD, to, true) != 0) {
        error = Describe(from, errno);
        return false;
    }
    // The folder with the new name is flushed first, then the one that lost the old name. A rename
    // within one folder needs only one flush.
    SyncFolder(to.parent_path());
    if (from.parent_path() != to.parent_path())
        SyncFolder(from.parent_path());
    return true;
}

bool MakeFolder(const std::filesystem::path& path, std::string& error) {
    if (files::MakeFolder(path) != 0) {
        error = Describe(path, errno);
        return false;
    }
    return true;
}

bool Remove(const std::filesystem::path& path, std::string& error) {
    // remove_all removes a link as a link and does not descend through one.
    std::error_code failure;
    std::filesystem::remove_all(path, failure);
    if (failure) {
        error = path.string() + ": " + failure.message();
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

// symlink_status looks at the link itself, so a link to a file gives false. A missing path or an
// error also gives false, as the status is then not that of a regular file.
bool IsPlainFile(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored));
}

bool IsPlainFolder(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored));
}

} // namespace engine::tree
