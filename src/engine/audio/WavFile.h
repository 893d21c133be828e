#pragma once

#include <filesystem>
#include <span>

namespace engine {

// Writes interleaved samples as a 32-bit floating-point WAV file. Values are stored as they
// are, without clamping, so a recording that clipped still shows it. False (with a log line)
// when the file could not be written.
bool WriteWavFile(const std::filesystem::path& path, std::span<const float> interleaved,
                  int channels, int frequency);

} // namespace engine
