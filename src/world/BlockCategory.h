#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The inventory tabs. The member names are the keys of the per-category unlock counters.
enum class BlockCategory : std::int32_t {
    Basic = 0,
    Special = 1,
    Flower = 2,
    House = 3,
    None = 4,
};

// The member's name; empty for a value outside the enumeration.
std::string_view BlockCategoryName(BlockCategory category);
// The member with this exact name, if there is one.
std::optional<BlockCategory> ParseBlockCategory(std::string_view name);
