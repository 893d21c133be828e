/*
 * Builds a complete WAV image in memory, header fields first and then the samples, and passes it
 * in one piece to WriteFileAtomically. The helpers append to one growing buffer, so the order of
 * the calls is the layout of the file. Sizes are worked out beforehand because the headers precede
 * the data they measure.
 */
#include "engine/audio/WavFile.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

void PutBytes(std::vector<std::byte>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::byte*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// WAV fields are little-endian, as is every machine this runs on; written byte by byte anyway
// so that the layout does not depend on it.
void PutLittle(std::vector<std::byte>& out, std::uint32_t value, int bytes) {
    // 44100 is 0xAC44, so with four bytes it comes out as 44 AC 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFFu));
}

// The array type takes four characters plus the terminator, which is not written; hence the
// trailing space in "fmt ".
void PutTag(std::vector<std::byte>& out, const char (&tag)[5]) {
    PutBytes(out, tag, 4);
}

} // namespace

bool WriteWavFile(const std::filesystem::path& path, std::span<const float> interleaved,
                  int channels, int frequency) {
    if (channels <= 0 || frequency <= 0) {
        log::Error("audio", "cannot write {}: {} channels at {} Hz", path.string(), channels,
                   frequency);
        return false;
    }
    constexpr std::uint32_t floatFormat = 3;
    constexpr std::uint32_t bytesPerSample = 4;
    auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * bytesPerSample);
    auto frameBytes = static_cast<std::uint32_t>(channels) * bytesPerSample;

    std::vector<std::byte> out;
    auto frames =
        static_cast<std::uint32_t>(interleaved.size() / static_cast<std::size_t>(channels));
    // Non-integer samples call for the longer format chunk and a "fact" chunk.
    out.reserve(58 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 58 - 8 = 50; 1000 stereo samples are
    // 4000 data bytes and give 4050.
    PutLittle(out, 50 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    // Sixteen bytes of fields plus the two-byte extension size, written as 0 below.
    PutLittle(out, 18, 4);
    PutLittle(out, floatFormat, 2);
    PutLittle(out, static_cast<std::uint32_t>(channels), 2);
    PutLittle(out, static_cast<std::uint32_t>(frequency), 4);
    PutLittle(out, static_cast<std::uint32_t>(frequency) * frameBytes, 4);
    PutLittle(out, frameBytes, 2);
    PutLittle(out, bytesPerSample * 8, 2);
    PutLittle(out, 0, 2);
    PutTag(out, "fact");
    PutLittle(out, 4, 4);
    PutLittle(out, frames, 4);
    PutTag(out, "data");
    PutLittle(out, dataBytes, 4);
    for (float sample : interleaved) {
        std::uint32_t bits;
        std::memcpy(&bits, &sample, sizeof bits);
        PutLittle(out, bits, 4);
    }
    return WriteFileAtomically(path, std::span<const std::byte>(out));
}

} // namespace engine
