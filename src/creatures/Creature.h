#pragma once

#include "world/WorldPos.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SavedClasses;

// A companion's persistent identity: kind, name, happiness and where it was at the last save.
// Dragons and ponies are records of the derived classes Dragon and Pony, which add nothing.
class Creature {
public:
    // Stored as a 32-bit value; the member names are also the kinds' unlock keys.
    enum class CreatureType : std::int32_t {
        SpyroDragon = 0,
        AquaDragon = 1,
        BananaDragon = 2,
        BlueDragon = 3,
        BlueOrangeDragon = 4,
        DarkPurpleDragon = 5,
        DarkRedDragon = 6,
        GreenDragon = 7,
        LightBlueDragon = 8,
        LightPinkDragon = 9,
        LimeDragon = 10,
        OrangeDragon = 11,
        PeachDragon = 12,
        PinkDragon = 13,
        PurpleDragon = 14,
        RainbowDragon = 15,
        RedDragon = 16,
        RedBlackDragon = 17,
        VioletDragon = 18,
        WhiteDragon = 19,
        YellowDragon = 20,
    };
    static constexpr int kindCount = 21;

    // Happiness lost per minute of play (the name is the stored game's).
    static constexpr float happinessLostPerSecond = 0.01f;

    Creature() = default;
    explicit Creature(CreatureType type) : Type(type) {}
    virtual ~Creature() = default;

    // Stored with the record.
    CreatureType Type = CreatureType::SpyroDragon;
    // Files of the earlier game may hold no name at all; spawning replaces it with the kind's.
    std::optional<std::string> CreatureName = "DRAGONNNY";
    bool HasBeenMaxHappiness = false;
    WorldPos worldPos;

    // Not stored: called whenever happiness is found at 1 or more.
    std::vector<std::function<void()>> MaxHappiness;

    float Happiness() const { return happiness; }
    void SetHappiness(float value);

    // Decay, every frame: 0.01 per minute, never below 0.
    virtual void OnUpdate(float dt);
    // Full happiness, or at least half once it has been full.
    virtual bool CanMount() const;

protected:
    float happiness = 0.0f;

private:
    friend class SavedClasses;
    void CheckMaxHappiness();
};

class Dragon : public Creature {
public:
    using Creature::Creature;
};

class Pony : public Creature {
public:
    using Creature::Creature;
};

// The member's name, the kind's unlock key; empty for a value outside the enumeration.
std::string_view CreatureTypeName(Creature::CreatureType type);
