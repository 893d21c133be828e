/*
 * Converts between the bit patterns of floats and their JSON form. Both widths share one template
 * pair, Format for writing and Read for reading, and the four public functions only choose the
 * type and its NaN constant. Passing bits rather than values lets the sign and payload of a NaN
 * survive a round trip.
 */
#include "persistence/FloatText.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::uint32_t kPlatformNaN = 0xffc00000u;
constexpr std::uint64_t kPlatformNaN64 = 0xfff8000000000000ull;

template <class F, class Bits>
Json Format(Bits bits, Bits platformNaN) {
    F value = std::bit_cast<F>(bits);
    if (std::isnan(value))
        return bits == platformNaN ? Json("NaN") : Json(fmt::format("NaN(0x{:x})", bits));
    if (std::isinf(value))
        return Json(value > 0 ? "Infinity" : "-Infinity");
    // Formatting as F, not as a wider type, keeps the text short: the float 0x3dcccccd gives 0.1,
    // not 0.10000000149011612.
    return Json(Json::Number{fmt::format("{}", value)});
}

template <class F, class Bits>
std::optional<Bits> Read(const Json& json, Bits platformNaN) {
    if (const std::string* text = json.AsString()) {
        if (*text == "NaN")
            return platformNaN;
        if (*text == "Infinity")
            return std::bit_cast<Bits>(std::numeric_limits<F>::infinity());
        if (*text == "-Infinity")
            return std::bit_cast<Bits>(-std::numeric_limits<F>::infinity());
        if (text->starts_with("NaN(0x") && text->ends_with(")")) {
            Bits bits = 0;
            // Skips the 6 characters of "NaN(0x"; `last` leaves out the closing bracket.
            const char* first = text->data() + 6;
            const char* last = text->data() + text->size() - 1;
            auto [end, error] = std::from_chars(first, last, bits, 16);
            // The digits must all be used, fit in Bits and spell a NaN, so NaN(0x3f800000), the
            // bits of 1.0, is refused.
            if (error == std::errc() && end == last && std::isnan(std::bit_cast<F>(bits)))
                return bits;
        }
        return std::nullopt;
    }
    const Json::Number* number = json.AsNumber();
    if (!number)
        return std::nullopt;
    // strtof rather than from_chars: it also gives subnormal values rather than an error.
    const std::string& text = number->text;
    char* end = nullptr;
    F value = 0;
    if constexpr (sizeof(F) == 4)
        value = std::strtof(text.c_str(), &end);
    else
        value = std::strtod(text.c_str(), &end);
    // Refuses a number text that has anything left over after the value.
    if (end != text.c_str() + text.size())
        return std::nullopt;
    return std::bit_cast<Bits>(value);
}

} // namespace

namespace FloatText {

Json FromBits(std::uint32_t bits) {
    return Format<float>(bits, kPlatformNaN);
}
Json FromBits64(std::uint64_t bits) {
    return Format<double>(bits, kPlatformNaN64);
}
std::optional<std::uint32_t> ToBits(const Json& value) {
    return Read<float>(value, kPlatformNaN);
}
std::optional<std::uint64_t> ToBits64(const Json& value) {
    return Read<double>(value, kPlatformNaN64);
}

} // namespace FloatText
