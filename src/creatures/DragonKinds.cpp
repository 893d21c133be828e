/*
 * Holds the fixed table of dragon kinds, the starter list and the rainbow colours, and answers
 * lookups into them. The table is indexed by the enumeration's value, so its rows must keep the
 * enumeration's order. Nothing is built at run time: callers get pointers and views into constant
 * data, which stay good for the whole program.
 */
#include "creatures/DragonKinds.h"

#include <array>
#include <cmath>

namespace DragonKinds {
namespace {

// Splits a 0xRRGGBB number into channels from 0 to 1 with full alpha: 0xC8743A becomes 200, 116
// and 58 over 255, about 0.78, 0.45 and 0.23.
constexpr glm::vec4 Rgb(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            1.0f};
}

// In enumeration order. Every kind that hatches from an egg flies, and so does the first
// starter, which the tutorial uses; the other two starters walk (and swim), so a child meets
// both ways of riding from the start.
constexpr std::array<DragonKind, Creature::kindCount> kinds = {{
    {"小火花", Rgb(0xC8743A), Rgb(0xF6E3B4), Rgb(0x1FA89A), true},  // SpyroDragon: copper, teal
    {"水灵龙", Rgb(0x2FC4C0), Rgb(0xBDF4EE), Rgb(0x1B6F8C), false}, // AquaDragon
    {"香蕉龙", Rgb(0xF4DF4C), Rgb(0xFFF6B8), Rgb(0x6B4A1E), false}, // BananaDragon: brown tips
    {"蓝龙", Rgb(0x2F66DE), Rgb(0x9DC0FF), Rgb(0xE8EEF8), true},
    {"蓝橙龙", Rgb(0x2F5FD0), Rgb(0xFF8A1E), Rgb(0xFF8A1E), true},
    {"暗紫龙", Rgb(0x45206A), Rgb(0x7D55A3), Rgb(0xD7C8E8), true},
    {"暗红龙", Rgb(0x761420), Rgb(0xB0474F), Rgb(0x2A0C0E), true},
    {"绿龙", Rgb(0x2E9E3E), Rgb(0xA6DE8A), Rgb(0xF0E6B0), true},
    {"浅蓝龙", Rgb(0x8CC8F5), Rgb(0xE4F4FF), Rgb(0x3C7DBA), true},
    {"浅粉龙", Rgb(0xF9C4D6), Rgb(0xFFEEF4), Rgb(0xD86C93), true},
    {"青柠龙", Rgb(0xA4E02C), Rgb(0xE4F9A8), Rgb(0x4F7A12), true},
    {"橙龙", Rgb(0xF2841E), Rgb(0xFFD29A), Rgb(0x7A3A0A), true},
    {"蜜桃龙", Rgb(0xFFB690), Rgb(0xFFE2CF), Rgb(0xE06F5A), true},
    {"粉红龙", Rgb(0xF0569E), Rgb(0xFFB3D6), Rgb(0xFFFFFF), true},
    {"紫龙", Rgb(0x8C3FC8), Rgb(0xD2A8F0), Rgb(0xF4D34A), true},
    {"彩虹龙", Rgb(0xE8402E), Rgb(0xFFFFFF), Rgb(0xFFFFFF), true, true},
    {"红龙", Rgb(0xD62C26), Rgb(0xFF9A78), Rgb(0xF7E7C0), true},
    {"红黑龙", Rgb(0xD0221E), Rgb(0x1A1A1E), Rgb(0x1A1A1E), true},
    {"紫罗兰龙", Rgb(0x8A66F0), Rgb(0xD8CCFF), Rgb(0x3E2A96), true},
    {"白龙", Rgb(0xF4F4F2), Rgb(0xD6DCE4), Rgb(0x8EC5F0), true},
    {"黄龙", Rgb(0xFFCC14), Rgb(0xFFEE99), Rgb(0xE0661A), true},
}};

// The order counts, as the tutorial shows the first one.
constexpr std::array<Creature::CreatureType, 3> starters = {Creature::CreatureType::SpyroDragon,
                                                            Creature::CreatureType::AquaDragon,
                                                            Creature::CreatureType::BananaDragon};

constexpr std::array<glm::vec4, 6> rainbow = {Rgb(0xE8402E), Rgb(0xF59A23), Rgb(0xF7DC2A),
                                              Rgb(0x4CC04A), Rgb(0x3A7CE0), Rgb(0x8A4FD0)};

} // namespace

// The table has a row for each value from 0 to kindCount - 1; anything else gives null, which
// callers must test unless they know the value is in range.
const DragonKind* Find(Creature::CreatureType type) {
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= Creature::kindCount)
        return nullptr;
    return &kinds[static_cast<std::size_t>(index)];
}

// Spreads the six colours over however many bands the caller has, with the first band red and the
// last violet. A single band takes the first colour, which also avoids dividing by zero below.
glm::vec4 Band(int index, int count) {
    if (count <= 1)
        return rainbow.front();
    const int last = static_cast<int>(rainbow.size()) - 1;
    // Rounds to the nearest colour. With six bands the index is the colour's own; with three,
    // index 1 gives 5 / 2 = 2.5, rounded to 3, and index 2 gives 5.
    const int band = static_cast<int>(
        std::lround(static_cast<float>(index * last) / static_cast<float>(count - 1)));
    // An index outside the bands is held at the nearest end: 7 of 6 takes the last colour.
    return rainbow[static_cast<std::size_t>(band < 0 ? 0 : band > last ? last : band)];
}

std::span<const Creature::CreatureType> Starters() {
    return starters;
}

} // namespace DragonKinds
