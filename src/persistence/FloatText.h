#pragma once

#include "persistence/Json.h"

#include <cstdint>
#include <optional>

// Floats in the save tools' JSON: the shortest decimal that reads back to the same bits, and,
// as JSON has no numbers for them, "Infinity", "-Infinity" and "NaN" (the platform's own NaN,
// 0xffc00000) as strings, with any other NaN as "NaN(0x7fc00001)".
namespace FloatText {

Json FromBits(std::uint32_t bits);
Json FromBits64(std::uint64_t bits);
std::optional<std::uint32_t> ToBits(const Json& value);
std::optional<std::uint64_t> ToBits64(const Json& value);

} // namespace FloatText
