/*
 * Keeps a creature's happiness and decides from it whether it can be ridden. The setter and the
 * decay both end in CheckMaxHappiness, which sets HasBeenMaxHappiness for good and calls the
 * listeners; CanMount reads that flag.
 */
#include "creatures/Creature.h"

#include <algorithm>
#include <array>

void Creature::SetHappiness(float value) {
    happiness = value;
    CheckMaxHappiness();
}

void Creature::OnUpdate(float dt) {
    // Dividing by 60 makes the rate per minute: a full creature is at 0.5 after 50 minutes and at
    // 0 after 100.
    happiness = std::max(0.0f, happiness - dt * happinessLostPerSecond / 60.0f);
    CheckMaxHappiness();
}

bool Creature::CanMount() const {
    return happiness >= 1.0f || (happiness >= 0.5f && HasBeenMaxHappiness);
}

void Creature::CheckMaxHappiness() {
    if (happiness < 1.0f)
        return;
    HasBeenMaxHappiness = true;
    // A listener may add another; walk a copy.
    auto listeners = MaxHappiness;
    for (const auto& listener : listeners)
        if (listener)
            listener();
}

std::string_view CreatureTypeName(Creature::CreatureType type) {
    // The value is the index, so the order must stay the enumeration's: RainbowDragon, 15, is the
    // sixteenth name.
    static constexpr std::array<std::string_view, Creature::kindCount> names = {
        "SpyroDragon",      "AquaDragon",       "BananaDragon",  "BlueDragon",
        "BlueOrangeDragon", "DarkPurpleDragon", "DarkRedDragon", "GreenDragon",
        "LightBlueDragon",  "LightPinkDragon",  "LimeDragon",    "OrangeDragon",
        "PeachDragon",      "PinkDragon",       "PurpleDragon",  "RainbowDragon",
        "RedDragon",        "RedBlackDragon",   "VioletDragon",  "WhiteDragon",
        "YellowDragon"};
    auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= Creature::kindCount)
        return {};
    return names[static_cast<std::size_t>(index)];
}
