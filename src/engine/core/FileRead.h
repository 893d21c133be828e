#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct FileContents {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::vector<std::uint8_t> bytes;
    // Why an unreadable file could not be read ("is a folder", an I/O error, ...).
    std::string problem;

    bool read() const { return status == Status::Read; }
};

// Reads a whole regular file of at most `maxBytes`. Anything else (a folder, a named pipe, a
// device, a larger file, an I/O error) is Unreadable, found out without waiting on the file and
// without holding more than `maxBytes` in memory. A missing file (or a link to nothing, or a
// path through something that is not a folder) is Missing.
FileContents ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

} // namespace engine
