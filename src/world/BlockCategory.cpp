/*
 * Converts categories to their names and back through one table, in which a name's index is the
 * category's numeric value.
 */
#include "world/BlockCategory.h"

#include <array>

namespace {

// Must follow the order of the enumerators, or both conversions go wrong.
constexpr std::array<std::string_view, 5> kNames = {"Basic", "Special", "Flower", "House", "None"};

} // namespace

std::string_view BlockCategoryName(BlockCategory category) {
    auto value = static_cast<std::int32_t>(category);
    // Rejects negative values before the cast to an unsigned index.
    if (value < 0 || value >= static_cast<std::int32_t>(kNames.size()))
        return {};
    return kNames[static_cast<std::size_t>(value)];
}

std::optional<BlockCategory> ParseBlockCategory(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<BlockCategory>(i);
    return std::nullopt;
}
