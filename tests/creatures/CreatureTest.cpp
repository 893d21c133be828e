/*
 * Checks the rules of a creature record by itself, without engine or world: when it may be
 * mounted, when its listeners are called, how happiness decays and how kinds are named.
 */
#include "creatures/Creature.h"

#include <gtest/gtest.h>

namespace {

TEST(Creature, MountingNeedsFullHappinessOrHalfAfterBeingFull) {
    struct Case {
        float happiness;
        bool beenFull;
        bool canMount;
    };
    // Half is enough only after having been full, and 0.5 itself counts while 0.49 does not. A
    // value of 1 needs no earlier mark.
    const Case cases[] = {{0.6f, false, false},  {0.6f, true, true},  {0.49f, true, false},
                          {0.49f, false, false}, {1.0f, false, true}, {0.5f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.happiness);
        Creature creature;
        creature.HasBeenMaxHappiness = c.beenFull;
        creature.SetHappiness(c.happiness);
        EXPECT_EQ(creature.CanMount(), c.canMount);
    }
}

TEST(Creature, ReachingFullMarksItAndCallsTheListeners) {
    Creature creature;
    int calls = 0;
    creature.MaxHappiness.push_back([&] { ++calls; });
    creature.SetHappiness(0.99f);
    EXPECT_FALSE(creature.HasBeenMaxHappiness);
    EXPECT_EQ(calls, 0);
    creature.SetHappiness(1.2f);
    EXPECT_TRUE(creature.HasBeenMaxHappiness);
    EXPECT_EQ(calls, 1);
    // No time passes, so nothing decays and the listener is called a second time; listeners must
    // bear repeated calls.
    creature.OnUpdate(0.0f); // still at 1 or more: the check runs again
    EXPECT_EQ(calls, 2);
    creature.SetHappiness(0.6f);
    EXPECT_TRUE(creature.HasBeenMaxHappiness);
    EXPECT_TRUE(creature.CanMount());
}

TEST(Creature, HappinessDecaysByOneHundredthAMinute) {
    Pony pony(Creature::CreatureType::PeachDragon);
    pony.SetHappiness(1.0f);
    pony.OnUpdate(60.0f);
    EXPECT_NEAR(pony.Happiness(), 0.99f, 1e-6f);
    // With the first minute this makes 50 minutes, a loss of 0.5. The tolerance is wider because
    // 2940 small subtractions add up rounding errors.
    for (int second = 0; second < 49 * 60; ++second)
        pony.OnUpdate(1.0f);
    EXPECT_NEAR(pony.Happiness(), 0.5f, 1e-4f);
    EXPECT_TRUE(pony.CanMount()); // it has been full
    // A hundred minutes would take off 1.0, more than is left, so happiness stops at 0.
    pony.OnUpdate(100.0f * 60.0f);
    EXPECT_EQ(pony.Happiness(), 0.0f);
    EXPECT_FALSE(pony.CanMount());
}

TEST(Creature, NewRecordsAndKindNames) {
    Dragon dragon;
    EXPECT_EQ(dragon.CreatureName, "DRAGONNNY");
    EXPECT_EQ(dragon.Happiness(), 0.0f);
    EXPECT_EQ(CreatureTypeName(Creature::CreatureType::RedBlackDragon), "RedBlackDragon");
    EXPECT_EQ(CreatureTypeName(Creature::CreatureType::YellowDragon), "YellowDragon");
    EXPECT_EQ(CreatureTypeName(static_cast<Creature::CreatureType>(21)), "");
}

} // namespace
