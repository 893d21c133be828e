#pragma once

#include "InventoryFixture.h"
#include "creatures/CreatureManager.h"
#include "creatures/EggController.h"
#include "creatures/EggScreen.h"
#include "creatures/RuAIController.h"
#include "engine/animation/Animator.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "inventory/OfferButton.h"
#include "inventory/PopupVideo.h"

#include <set>

// The inventory with the creature manager (no world: every cell is free), the egg screen and
// the offer button, as the world scene wires them. The game manager's per-frame call to the
// egg screen is made by the test's frames.
class EggTest : public InventoryTest {
protected:
    void TearDown() override {
        engine::WallClock::Reset();
        InventoryTest::TearDown();
    }
    void AddToScene(engine::Scene& scene) override {
        creatures_ =
            &engine::GameObject::Create("Creature Manager", scene)->AddComponent<CreatureManager>();
        inventory_->creatureManager = creatures_;
        inventory_->playerTransform = &player_->transform();
        egg_ = &EggScreen::Build(scene, *inventory_, creatures_, parts_.screen.hatchEggButton,
                                 parts_.screen.hatchEggTitle);
        offer_ = &OfferButton::Build(hud_.canvas->gameObject(), *inventory_, egg_, nullptr);
    }
    void BuildEggs() { Build(WithStarters({{BlockType::Stone, BlockCategory::Basic, 1}})); }

    void EggFrame(float seconds = frameTime) {
        egg_->OnUpdate(seconds);
        Frame(seconds);
    }
    void EggSeconds(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / frameTime));
        for (int i = 0; i < frames; ++i)
            EggFrame();
    }
    void Tap() {
        egg_->eggButton->Press();
        EggFrame();
    }
    // An egg video watched to the end, asked for as the inventory's own buttons ask.
    void WatchEggVideo() {
        inventory_->WatchCreatureEggVideo();
        Frame();
        AnswerVideo(true);
    }
    // The kinds of the living creatures in the world.
    std::multiset<Creature::CreatureType> InWorld() const {
        std::multiset<Creature::CreatureType> kinds;
        for (const auto& record : creatures_->Records())
            kinds.insert(record->Type);
        return kinds;
    }
    glm::vec4 ButtonColour(Creature::CreatureType type) const {
        return inventory_->CreatureButton(type)
            ->GetComponentInChildren<engine::ui::RawImage>(true)
            ->color;
    }
    // The first tap on the whole egg; the kind that hatched.
    Creature::CreatureType TapToHatch() {
        const std::vector<Creature::CreatureType> before = egg_->availableCreatureTypes;
        Tap();
        for (Creature::CreatureType type : before)
            if (std::find(egg_->availableCreatureTypes.begin(), egg_->availableCreatureTypes.end(),
                          type) == egg_->availableCreatureTypes.end())
                return type;
        ADD_FAILURE() << "nothing hatched";
        return Creature::CreatureType::SpyroDragon;
    }

    static inline const std::vector<Creature::CreatureType> hatchable = [] {
        std::vector<Creature::CreatureType> kinds;
        for (int i = 3; i < Creature::kindCount; ++i)
            kinds.push_back(static_cast<Creature::CreatureType>(i));
        return kinds;
    }();

    CreatureManager* creatures_ = nullptr;
    EggController* egg_ = nullptr;
    PopupVideo* offer_ = nullptr;
};
