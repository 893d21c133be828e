/*
 * Runs CreatureManager against the test world and its creature file: loading, saving, summoning by
 * kind, looking up by kind and drawing a menu icon. Tests of loading write the file first and only
 * then activate the manager's object, because activation plus one frame is what makes it read the
 * file. The others spawn creatures directly, mostly into a manager that has not been started.
 * Results are read from ActiveAIControllers, which keeps the order of the file and of later
 * spawns, or by saving and loading the file again.
 */
#include "creatures/CreatureFixture.h"
#include "creatures/DragonKinds.h"
#include "creatures/RuPonyController.h"
#include "engine/core/Preferences.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "persistence/SavePresets.h"
#include "persistence/Serialization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Type = Creature::CreatureType;

class CreatureManagerTest : public CreatureTest {
protected:
    // Writes the world's creature file with these records, as a save of the game would.
    void WriteFile(const Serialization::CreatureList& records) {
        Serialization::SaveCreatures(records, *world);
    }
    std::vector<std::shared_ptr<Creature>> Reload() {
        // Reading the file afresh means the records compared are what was written, not the objects
        // the manager still holds.
        Serialization::CreatureList loaded = Serialization::LoadCreatures(*world).value();
        return {loaded.begin(), loaded.end()};
    }
    glm::vec3 PositionOf(int index) {
        // at() checks the index, so a creature that did not spawn fails the test instead of
        // reading past the end of the list.
        return manager->ActiveAIControllers.at(static_cast<std::size_t>(index))
            ->transform()
            .position();
    }
};

TEST_F(CreatureManagerTest, LoadingSpawnsHalfAUnitUpAndCountsOnlyTheDragonsThatSpawned) {
    // Type 99 names no kind. The record sits between good ones, so the test also shows that
    // skipping it does not stop the rest from loading.
    auto damaged = Record(static_cast<Type>(99), {4, 20, 4});
    // The pony carries a dragon's type on purpose: unlocking has to go by the record's class, or
    // this one would raise the count from 2 to 3.
    auto pony = std::make_shared<Pony>(Type::AquaDragon);
    pony->worldPos = {6, 20, 6};
    WriteFile({Record(Type::BlueDragon, {1, 20, -3}), damaged,
               Record(Type::PinkDragon, {-2, 21, 5}), pony});
    StartManager();

    // Blue, pink and the pony from the file. As the file already holds a pony, no further one
    // joins. The skipped record leaves no gap, so the pink dragon has index 1.
    ASSERT_EQ(manager->ActiveAIControllers.size(), 3u) << "the damaged record is left out";
    EXPECT_EQ(PositionOf(0), glm::vec3(1.0f, 20.5f, -3.0f));
    EXPECT_EQ(PositionOf(1), glm::vec3(-2.0f, 21.5f, 5.0f));
    EXPECT_TRUE(Serialization::GetCreatureUnlocked(Type::BlueDragon));
    EXPECT_TRUE(Serialization::GetCreatureUnlocked(Type::PinkDragon));
    EXPECT_EQ(Serialization::GetNumberCreaturesUnlocked(), 2) << "the pony is no dragon kind";
    EXPECT_FALSE(engine::Preferences::HasKey("")) << "no key for a kind without a name";
}

TEST_F(CreatureManagerTest, SavingTruncatesTowardZeroAndKeepsCreaturesThatShareACell) {
    // This test writes no creature file, and in that case no pony joins at the start; otherwise
    // the count of three below would be four.
    StartManager();
    // Truncated, (-0.7, 30.9, 2.6) becomes cell (0, 30, 2). Rounding down would give x = -1, and
    // rounding to nearest would give (-1, 31, 3).
    manager->SpawnCreature({-0.7f, 30.9f, 2.6f}, Record(Type::RedDragon));
    manager->SpawnCreature({-0.2f, 30.1f, 2.1f}, Record(Type::GreenDragon)); // the same cell
    manager->SpawnCreature({-0.5f, 31.5f, 2.5f}, Record(Type::WhiteDragon)); // the cell above
    // Cell 31 is now solid and is also the white dragon's own, so the green dragon, whose cell 30
    // is taken by the red one, moves on to 32.
    Fill(0, 31, 2); // solid: the shared one goes past it
    manager->SaveCreatures();

    std::vector<std::shared_ptr<Creature>> saved = Reload();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0]->worldPos, WorldPos(0, 30, 2));
    EXPECT_EQ(saved[1]->Type, Type::GreenDragon);
    EXPECT_EQ(saved[1]->worldPos, WorldPos(0, 32, 2)) << "above the taken cells";
    // The white dragon keeps its cell although a block fills it: only a creature whose cell is
    // already taken is moved up.
    EXPECT_EQ(saved[2]->worldPos, WorldPos(0, 31, 2));
}

TEST_F(CreatureManagerTest, ARenamedCreatureKeepsItsNameAndOnlyUnnamedOnesTakeTheKindName) {
    // An empty name and the default name both count as unnamed, so the second and third records
    // should come back with the display name of their kind.
    WriteFile({Record(Type::OrangeDragon, {0, 20, 0}, "Sparky"),
               Record(Type::LimeDragon, {1, 20, 0}, ""),
               Record(Type::PeachDragon, {2, 20, 0}, CreatureManager::defaultName)});
    StartManager();
    manager->SaveCreatures();
    std::vector<std::shared_ptr<Creature>> saved = Reload();
    ASSERT_EQ(saved.size(), 4u) << "the three and the pony that joined";
    EXPECT_EQ(saved[0]->CreatureName, "Sparky");
    EXPECT_EQ(saved[1]->CreatureName,
              std::string(DragonKinds::Find(Type::LimeDragon)->displayName));
    EXPECT_EQ(saved[2]->CreatureName,
              std::string(DragonKinds::Find(Type::PeachDragon)->displayName));
}

TEST_F(CreatureManagerTest, HappinessFromAFileIsBroughtIntoRange) {
    // 0.4 passes unchanged, 3 is cut to 1 and -2 is raised to 0. NaN compares false with both
    // bounds, so a plain range check could let it through; it has to end at 0.
    const struct {
        float stored, spawned;
    } cases[] = {
        {0.4f, 0.4f}, {3.0f, 1.0f}, {-2.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        auto record = Record(Type::RedDragon);
        record->SetHappiness(c.stored);
        RuAIController* spawned = manager->SpawnCreature({0.0f, 30.0f, 0.0f}, record);
        ASSERT_NE(spawned, nullptr);
        EXPECT_EQ(spawned->creature->Happiness(), c.spawned) << c.stored;
    }
}

TEST_F(CreatureManagerTest, SummoningALivingKindMovesEveryCreatureOfItAndMakesNone) {
    Ground(kLand);
    // With the player at z = -4 and looking along +z, the summoned dragons belong at z = 1, five
    // units ahead.
    Put({3.0f, Standing(kLandSurface), -4.0f});
    RuAIController* first = manager->SpawnCreature({-8.0f, 16.0f, 8.0f}, Record(Type::RedDragon));
    RuAIController* second = manager->SpawnCreature({8.0f, 16.0f, 8.0f}, Record(Type::RedDragon));
    RuAIController* other = manager->SpawnCreature({0.0f, 16.0f, 8.0f}, Record(Type::BlueDragon));
    // A pony's stored type means nothing: it is no red dragon.
    RuAIController* pony =
        manager->SpawnCreature({-4.0f, 16.0f, 8.0f}, std::make_shared<Pony>(Type::RedDragon));
    manager->PlaceCreature(movement->transform(), Type::RedDragon);

    // The four spawned by hand and no fifth: a living kind is moved, not added to. Both red
    // dragons end on the very same spot, since the place depends on the player alone.
    EXPECT_EQ(manager->ActiveAIControllers.size(), 4u);
    EXPECT_EQ(pony->transform().position(), glm::vec3(-4.0f, 16.0f, 8.0f));
    const glm::vec3 expected = At() + glm::vec3(0.0f, 0.0f, 5.0f);
    EXPECT_EQ(first->transform().position(), expected);
    EXPECT_EQ(second->transform().position(), expected);
    EXPECT_EQ(other->transform().position(), glm::vec3(0.0f, 16.0f, 8.0f));

    // Mounting hangs the dragon under the camera. The second summon still finds its kind alive and
    // must leave that parent in place.
    player->MountUp(first);
    manager->PlaceCreature(movement->transform(), Type::RedDragon);
    EXPECT_EQ(first->transform().parent(), &rig.camera->transform()) << "the ridden one stays";
}

TEST_F(CreatureManagerTest, SummoningANewKindSpawnsOneAboveThePlayerWithinTheSquare) {
    Put({2.0f, 20.0f, 3.0f});
    // A summon spawns only when the kind is absent, so each round takes the next kind; a kind
    // would come back only after kindCount rounds.
    for (int round = 0; round < 20; ++round) {
        const Type kind = static_cast<Type>(round % Creature::kindCount);
        manager->PlaceCreature(movement->transform(), kind);
        // A new creature is appended, so the last entry is the one just summoned.
        RuAIController* spawned = manager->ActiveAIControllers.back().get();
        ASSERT_EQ(spawned->creature->Type, kind);
        const glm::vec3 offset = spawned->transform().position() - At();
        EXPECT_FLOAT_EQ(offset.y, 10.0f);
        // Forward (+z) and left (-x) by whole numbers from -5 to 4.
        EXPECT_GE(offset.x, -4.0f);
        // Left is -x, which mirrors the range: a left step of -5 gives x = 5 and a step of 4 gives
        // x = -4. Along z the steps keep their sign.
        EXPECT_LE(offset.x, 5.0f);
        // Exact comparison works because the player stands at whole x and z, so whole steps leave
        // no rounding error.
        EXPECT_EQ(offset.x, std::round(offset.x));
        EXPECT_GE(offset.z, -5.0f);
        EXPECT_LE(offset.z, 4.0f);
    }
}

TEST_F(CreatureManagerTest, ASummonIntoSolidBlocksIsLiftedToTheFirstFreeCell) {
    Ground(kLand);
    // The player stands at (3, -4), so the summon aims at x = 3, z = 1. Three blocks fill that
    // column above the ground, which makes kLand + 4 the first free cell.
    for (int y = kLand + 1; y <= kLand + 3; ++y)
        Fill(3, y, 1);
    Put({3.0f, Standing(kLandSurface), -4.0f});
    RuAIController* dragon = manager->SpawnCreature({-8.0f, 16.0f, -8.0f}, Record(Type::RedDragon));
    manager->PlaceCreature(movement->transform(), Type::RedDragon);
    // The height is the whole number of the cell, without the half unit that loading adds.
    EXPECT_EQ(dragon->transform().position().y, static_cast<float>(kLand + 4));
}

TEST_F(CreatureManagerTest, GetCreatureFindsTheKindOrFallsBackToTheFirst) {
    EXPECT_EQ(manager->GetCreature(Type::RedDragon), nullptr);
    // The pony comes first and stores the blue type. It is therefore the fallback, and also the
    // wrong answer that a lookup by stored type alone would give for blue.
    RuAIController* pony =
        manager->SpawnCreature({4.0f, 30.0f, 0.0f}, std::make_shared<Pony>(Type::BlueDragon));
    RuAIController* red = manager->SpawnCreature({0.0f, 30.0f, 0.0f}, Record(Type::RedDragon));
    EXPECT_EQ(manager->GetCreature(Type::RedDragon), red);
    RuAIController* blue = manager->SpawnCreature({2.0f, 30.0f, 0.0f}, Record(Type::BlueDragon));
    EXPECT_EQ(manager->GetCreature(Type::BlueDragon), blue);
    EXPECT_EQ(manager->GetCreature(Type::YellowDragon), pony) << "the first creature";
    EXPECT_NE(manager->GetCreature(Type::RedDragon), pony);
}

TEST_F(CreatureManagerTest, AWorldSavedWithoutAPonyGetsOneOnceAtTheStart) {
    WriteFile({Record(Type::BlueDragon, {1, 20, -3})});
    StartManager();
    ASSERT_EQ(manager->ActiveAIControllers.size(), 2u);
    // The added pony comes after the creatures of the file, hence index 1.
    RuAIController* pony = manager->ActiveAIControllers[1].get();
    ASSERT_NE(dynamic_cast<RuPonyController*>(pony), nullptr) << "the pony's template";
    EXPECT_EQ(pony->creature->CreatureName, CreatureTemplates::ponyDisplayName);
    const WorldPos at = SavePresets::ponyPlace;
    EXPECT_EQ(pony->transform().position(),
              glm::vec3(static_cast<float>(at.x), at.y + 0.5f, static_cast<float>(at.z)));
    // Only the blue dragon counts; the pony that joined unlocks nothing.
    EXPECT_EQ(Serialization::GetNumberCreaturesUnlocked(), 1);
    manager->SaveCreatures();

    std::vector<std::shared_ptr<Creature>> saved = Reload();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_NE(dynamic_cast<const Pony*>(saved[1].get()), nullptr);
    // A second load finds the pony in the file and adds none.
    engine::GameObject* again = engine::GameObject::Create("Second Manager");
    // The object is inactive before the component is added, so the world can be set before the
    // manager starts and reads the file.
    again->SetActive(false);
    auto& second = again->AddComponent<CreatureManager>();
    second.world = world;
    again->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(second.ActiveAIControllers.size(), 2u);
}

TEST_F(CreatureManagerTest, AMenuIconIsRenderedOnceAndItsCreatureDestroyedAtOnce) {
    auto& camera = engine::GameObject::Create("Icon Camera")->AddComponent<engine::Camera>();
    camera.SetEnabled(false);
    auto& image = engine::ui::CreateWidget("Icon", nullptr).AddComponent<engine::ui::RawImage>();
    // Counted once the camera and the image exist, so a difference later can only come from the
    // icon's creature.
    const std::size_t components = engine_.componentCount();
    engine::ui::RawImage& shown =
        manager->CreateMenuIcon(camera, image, *Record(Type::VioletDragon));
    EXPECT_EQ(&shown, &image);
    ASSERT_TRUE(manager->rt);
    EXPECT_EQ(image.texture, manager->rt);
    EXPECT_EQ(manager->rt->width(), 256);
    EXPECT_EQ(manager->rt->depthBits(), 16);
    EXPECT_EQ(manager->rt->renderCount(), 1);
    // No frame has run since the call, so a creature destroyed at the end of a frame would still
    // be counted here.
    EXPECT_EQ(engine_.componentCount(), components) << "the creature is gone at once";
    EXPECT_TRUE(manager->ActiveAIControllers.empty());
}

} // namespace
