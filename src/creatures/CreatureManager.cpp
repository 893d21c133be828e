/*
 * Turns the world's saved records into living creatures and writes them back on saving. Loading
 * and summoning both end in SpawnCreature, which puts the behaviour in ActiveAIControllers for the
 * update calls and pairs it with its record in living_. The behaviour has only a raw pointer to
 * the record, so living_ is what keeps the record alive. Icons use CreateCreature alone: their
 * creature enters neither list and is destroyed as soon as it is drawn.
 */
#include "creatures/CreatureManager.h"

#include "creatures/CreatureTemplates.h"
#include "creatures/RuAIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "persistence/SavePresets.h"
#include "persistence/Serialization.h"
#include "player/PlayerController.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

// Far enough to get out of any stack of blocks a world can hold.
constexpr int kWorldHeight = 70;

// The casts cut toward zero, so 3.9 gives 3 and -3.9 gives -3. LiftedToFreeCell rounds instead and
// would take -3.9 to -4.
WorldPos Truncated(glm::vec3 at) {
    return {static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.z)};
}

// Happiness from a file may be anything a float can hold.
float ClampedHappiness(float value) {
    // Not a number fails every comparison, so std::clamp would hand it back unchanged; it has to
    // be caught first.
    if (std::isnan(value))
        return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

// The default name counts as no name, which is how a dragon from PlaceCreature comes to be named
// after its kind.
bool NeedsKindName(const Creature& record) {
    return !record.CreatureName || record.CreatureName->empty() ||
           *record.CreatureName == CreatureManager::defaultName;
}

std::string NameOf(const Creature& record) {
    return record.CreatureName ? *record.CreatureName : std::string();
}

// The record's class decides, not its Type: a Pony made without a kind has Type SpyroDragon, and
// by Type alone it would be taken for that dragon.
bool IsPony(const Creature& record) {
    return dynamic_cast<const Pony*>(&record) != nullptr;
}

// A dragon of the kind; a pony's stored type means nothing.
bool IsDragonOf(const Creature& record, Creature::CreatureType type) {
    return !IsPony(record) && record.Type == type;
}

bool HasPony(const Serialization::CreatureList& records) {
    return std::any_of(records.begin(), records.end(),
                       [](const std::shared_ptr<Creature>& record) { return IsPony(*record); });
}

} // namespace

void CreatureManager::Start() {
    CreatureTemplates::RegisterMissing();
    LoadCreatures();
}

void CreatureManager::LoadCreatures() {
    if (!world)
        return;
    bool fromPreset = false;
    std::optional<Serialization::CreatureList> records =
        Serialization::LoadCreatures(*world, &fromPreset);
    if (!records) {
        engine::log::Info("creatures", "no creature file and no preset: no creatures loaded");
        return;
    }
    // A world from before the pony came gets it once; the next save keeps it.
    if (!fromPreset && !HasPony(*records)) {
        // Added before the loop, so the pony is spawned like every other record. A preset list is
        // left as it is.
        records->push_back(SavePresets::PresetPony());
        const WorldPos at = SavePresets::ponyPlace;
        engine::log::Info("creatures", "the world had no pony: one joins it at ({}, {}, {})", at.x,
                          at.y, at.z);
    }
    int dragons = 0;
    for (std::shared_ptr<Creature>& record : *records) {
        // These are read before the record is moved into SpawnCreature, since the list's pointer
        // is empty afterwards.
        const WorldPos at = record->worldPos;
        const auto type = record->Type;
        const bool pony = IsPony(*record);
        if (!SpawnCreature({static_cast<float>(at.x), static_cast<float>(at.y) + 0.5f,
                            static_cast<float>(at.z)},
                           std::move(record)))
            continue;
        // Only a dragon that is really there counts as unlocked.
        if (pony)
            continue;
        Serialization::SetCreatureUnlocked(type, true);
        ++dragons;
    }
    Serialization::SetNumberCreaturedUnlocked(dragons);
    engine::log::Info("creatures", "{} creatures loaded from {} ({} records)", living_.size(),
                      fromPreset ? "the preset" : "the world's creature file", records->size());
}

engine::GameObject* CreatureManager::CreateCreature(glm::vec3 position, const Creature& record) {
    const std::string path = CreatureTemplates::TemplatePath(record);
    if (path.empty())
        return nullptr;
    // Registering here as well as in Start lets an icon be drawn before the manager has started.
    CreatureTemplates::RegisterMissing();
    // glm takes w first, so this quaternion is no rotation at all.
    return engine::Resources::Instantiate(path, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

RuAIController* CreatureManager::SpawnCreature(glm::vec3 position,
                                               std::shared_ptr<Creature> record) {
    if (!record)
        return nullptr;
    engine::GameObject* object = CreateCreature(position, *record);
    if (!object) {
        engine::log::Warning("creatures", "a creature of unknown kind {} is left out",
                             static_cast<std::int32_t>(record->Type));
        return nullptr;
    }
    auto* behaviour = object->GetComponent<RuAIController>();
    if (!behaviour) {
        engine::log::Warning("creatures", "template of {} has no behaviour; left out",
                             CreatureTypeName(record->Type));
        // Without its behaviour the object would stay in the scene with nothing to move or save
        // it.
        engine::Destroy(object);
        return nullptr;
    }
    behaviour->gameManager = gameManager;
    // Only an unnamed creature takes the kind's name, so a child's rename lasts.
    if (behaviour->creature && NeedsKindName(*record))
        record->CreatureName = behaviour->creature->CreatureName;
    // Going through the setter also marks a record that arrives at 1 or more as having been full.
    record->SetHappiness(ClampedHappiness(record->Happiness()));
    // Until here the behaviour points at the creature its template came with, so the kind's name
    // has to be read before this line. Moving the shared pointer into living_ below does not move
    // the record, and the raw pointer stays good.
    behaviour->creature = record.get();
    ActiveAIControllers.emplace_back(behaviour);
    living_.push_back({behaviour, std::move(record)});
    return behaviour;
}

bool CreatureManager::Ridden(const RuAIController& behaviour) const {
    const PlayerController* player = PlayerController::PlayerCont;
    return player && player->ruPony == &behaviour;
}

// With no world every cell counts as free, so LiftedToFreeCell gives its point back unchanged.
bool CreatureManager::FreeCell(const WorldPos& cell) const {
    if (!world)
        return true;
    const BlockRef block = world->GetBlock(cell);
    return !block || !block->ShouldCollide();
}

glm::vec3 CreatureManager::LiftedToFreeCell(glm::vec3 point) const {
    // Rounding means that cell 5 reaches from about 4.5 to 5.5 on each axis.
    WorldPos cell{static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)),
                  static_cast<int>(std::lround(point.z))};
    const int start = cell.y;
    while (!FreeCell(cell) && cell.y < kWorldHeight)
        ++cell.y;
    // The height changes only if the search moved. With cells 10 and 11 solid, a y of 10.4 becomes
    // 12; with cell 10 free it stays 10.4. The search ends at kWorldHeight even if that cell is
    // solid, and a start above it is not lifted.
    if (cell.y != start)
        point.y = static_cast<float>(cell.y);
    return point;
}

void CreatureManager::PlaceCreature(const engine::Transform& target, Creature::CreatureType type) {
    const glm::vec3 at = target.position();
    bool found = false;
    for (const Living& creature : living_) {
        RuAIController* behaviour = creature.behaviour.get();
        if (!behaviour || !IsDragonOf(*creature.record, type))
            continue;
        // Set before the rider check, so a dragon being ridden still counts and no second one of
        // its kind is made.
        found = true;
        if (Ridden(*behaviour))
            continue;
        // Several free dragons of the kind all come to this one point; SaveCreatures gives them
        // separate cells in the file.
        const glm::vec3 to = LiftedToFreeCell(at + glm::vec3(0.0f, 0.0f, summonAhead));
        behaviour->transform().SetPosition(to);
        engine::log::Info("creatures", "{} comes to ({:.1f}, {:.1f}, {:.1f})",
                          NameOf(*creature.record), to.x, to.y, to.z);
    }
    if (found)
        return;
    auto record = std::make_shared<Dragon>(type);
    record->CreatureName = defaultName;
    record->SetHappiness(0.0f);
    // The draws are whole numbers from -5 to 4. With the signs used below, the dragon lands up to
    // 4 ahead or 5 behind, and up to 5 to the right or 4 to the left.
    const float ahead = static_cast<float>(engine::Random::Range(-5, 5));
    const float aside = static_cast<float>(engine::Random::Range(-5, 5));
    const glm::vec3 place =
        at + target.up() * summonHeight + target.forward() * ahead - target.right() * aside;
    // The shared pointer is copied in, so NameOf reads the name that SpawnCreature has just given
    // the same record.
    if (RuAIController* spawned = SpawnCreature(LiftedToFreeCell(place), record))
        engine::log::Info("creatures", "summoned a new {} at ({:.1f}, {:.1f}, {:.1f})",
                          NameOf(*record), spawned->transform().position().x,
                          spawned->transform().position().y, spawned->transform().position().z);
}

void CreatureManager::SaveCreatures() {
    if (!world)
        return;
    // Positions are brought up to date first, because SeparateSharedCells compares the records and
    // not the objects. It then changes only the records; the creatures in the scene do not move.
    for (const Living& creature : living_)
        if (const RuAIController* behaviour = creature.behaviour.get())
            creature.record->worldPos = Truncated(behaviour->transform().position());
    SeparateSharedCells();
    const std::vector<std::shared_ptr<Creature>> records = Records();
    // With no living creature nothing is written, and a creature file already there stays as it
    // is.
    if (records.empty())
        return;
    if (Serialization::SaveCreatures(records, *world))
        engine::log::Info("creatures", "{} creatures saved", records.size());
    else
        engine::log::Warning("creatures", "{} creatures could not be saved; they stay as they are",
                             records.size());
}

// The file keeps the first creature of a position; a later one on a taken cell would be lost.
void CreatureManager::SeparateSharedCells() {
    std::vector<WorldPos> taken;
    for (const Living& creature : living_) {
        WorldPos& cell = creature.record->worldPos;
        const WorldPos was = cell;
        auto used = [&taken](const WorldPos& c) {
            return std::find(taken.begin(), taken.end(), c) != taken.end();
        };
        // Say three creatures share (4, 10, 7) and cell 11 is solid: the first keeps y 10, the
        // second passes 11 and gets 12, the third gets 13 if that is free. A creature's own cell
        // is tested only for being taken, not for being solid, so one that shares with nobody is
        // saved where it stands.
        while (used(cell) || (cell != was && !FreeCell(cell)))
            ++cell.y;
        if (cell != was)
            engine::log::Info("creatures", "{} shared ({}, {}, {}) with another; saved at y {}",
                              NameOf(*creature.record), was.x, was.y, was.z, cell.y);
        taken.push_back(cell);
    }
}

void CreatureManager::OnUpdate(float dt) {
    // The loop goes by index and reads the size on each turn, because an update that spawns a
    // creature may make the vector move its storage. Such a newcomer is updated in the same pass.
    // OnFixedUpdate does the same.
    for (std::size_t i = 0; i < ActiveAIControllers.size(); ++i)
        if (RuAIController* behaviour = ActiveAIControllers[i].get())
            behaviour->OnUpdate(dt);
}

void CreatureManager::OnFixedUpdate(float dt) {
    for (std::size_t i = 0; i < ActiveAIControllers.size(); ++i)
        if (RuAIController* behaviour = ActiveAIControllers[i].get())
            behaviour->OnFixedUpdate(dt);
}

RuAIController* CreatureManager::GetCreature(Creature::CreatureType type) const {
    RuAIController* first = nullptr;
    for (const Living& creature : living_) {
        RuAIController* behaviour = creature.behaviour.get();
        if (!behaviour)
            continue;
        if (IsDragonOf(*creature.record, type))
            return behaviour;
        // The fallback may be a pony or a dragon of another kind, so a caller that needs the exact
        // kind has to check the result.
        if (!first)
            first = behaviour;
    }
    return first;
}

engine::ui::RawImage& CreatureManager::CreateMenuIcon(engine::Camera& camera,
                                                      engine::ui::RawImage& image,
                                                      const Creature& record) {
    // The creature is made before its texture, as it always was.
    engine::GameObject* creature = CreateCreature(glm::vec3(0.0f), record);
    NewMenuIconTexture();
    Snapshot(camera, rt, creature);
    image.texture = rt;
    return image;
}

std::shared_ptr<engine::RenderTexture> CreatureManager::NewMenuIconTexture() {
    rt = std::make_shared<engine::RenderTexture>(iconSize, iconSize, iconDepthBits,
                                                 engine::RenderTextureFormat::ARGB32);
    // The icon camera clears what it draws into: the icons take turns with one depth buffer.
    rt->sharedDepth = true;
    rt->Create();
    return rt;
}

void CreatureManager::DrawMenuIcon(engine::Camera& camera,
                                   const std::shared_ptr<engine::RenderTexture>& target,
                                   const Creature& record) {
    Snapshot(camera, target, CreateCreature(glm::vec3(0.0f), record));
}

void CreatureManager::Snapshot(engine::Camera& camera,
                               const std::shared_ptr<engine::RenderTexture>& target,
                               engine::GameObject* creature) {
    camera.SetTargetTexture(target);
    // A record of unknown kind gives no creature; the camera still renders, and the icon shows
    // just the background.
    if (creature) {
        creature->transform().SetPosition(iconStage);
        creature->transform().SetEulerAngles(iconEuler);
    }
    camera.Render();
    // The creature has to go at once: the next icon is posed on the same stage and would show
    // both.
    if (creature)
        engine::DestroyImmediate(creature);
}

engine::Camera& CreatureManager::AddIconCamera(engine::Scene& scene) {
    // The icon's turn of 150 degrees shows the face and the left flank from here.
    return engine::CreateSnapshotCamera(
        scene, "Creature Icon Camera", iconStage + glm::vec3(4.7f, 2.6f, -2.0f),
        iconStage + glm::vec3(0.0f, 0.3f, 0.0f), 40.0f, 20.0f, {0.82f, 0.88f, 0.94f, 1.0f});
}

// The pointers are shared, not copies of the records. A creature whose behaviour is gone is left
// out, and so is not saved either.
std::vector<std::shared_ptr<Creature>> CreatureManager::Records() const {
    std::vector<std::shared_ptr<Creature>> records;
    for (const Living& creature : living_)
        if (creature.behaviour)
            records.push_back(creature.record);
    return records;
}
