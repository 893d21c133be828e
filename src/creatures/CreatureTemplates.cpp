/*
 * Builds creatures in code and hands the resource system one builder per path. A builder makes the
 * root object and sets its layer, gives it a capsule and an animator, hangs the jointed model
 * under it, then wires the behaviour to the model's joints, the emitter, the film camera and a
 * template record. The records are function statics made on first use, and creatures built from
 * one template start with the same pointer, so a change made through it is seen by the others.
 */
#include "creatures/CreatureTemplates.h"

#include "creatures/DragonAnimations.h"
#include "creatures/DragonKinds.h"
#include "creatures/DragonModel.h"
#include "creatures/PonyAnimations.h"
#include "creatures/PonyModel.h"
#include "creatures/RuDragonController.h"
#include "creatures/RuPonyController.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/particles/ParticlePresets.h"
#include "world/ChunkTemplates.h"

#include <array>
#include <memory>

namespace CreatureTemplates {
namespace {

using engine::GameObject;

engine::ParticleSystem& Emitter(GameObject& parent, const char* name,
                                engine::ParticleSettings settings) {
    // The settings came by value, so this changes just the local copy. The emitter stays quiet
    // until something starts it, instead of playing as soon as the creature appears.
    settings.playOnAwake = false;
    GameObject* object = GameObject::Create(name, &parent);
    return object->AddComponent<engine::ParticleSystem>(settings);
}

// In front of the face, a little to the side, looking back at it.
GameObject& FilmCamera(GameObject& creature, glm::vec3 at, glm::vec3 lookAt) {
    GameObject* object = GameObject::Create("Film Camera", &creature);
    object->transform().SetLocalPosition(at);
    // The position is set first because the direction depends on it. The target is given in the
    // creature's space and turned into world space here, so the camera faces the creature wherever
    // it stands; for a dragon it looks from z 3.4 back to z 0.9.
    object->transform().LookAt(creature.transform().TransformPoint(lookAt));
    auto& camera = object->AddComponent<engine::Camera>();
    camera.fieldOfView = 40.0f;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 60.0f;
    camera.SetTargetTexture(std::make_shared<engine::RenderTexture>(filmSize, filmSize, 16));
    object->SetActive(false);
    return *object;
}

// Half the height is 0.7, so around a centre at 0.2 the capsule spans -0.5 to 0.9. The model's
// feet end at -0.5 too, so a change to these numbers must keep the two together.
void AddCapsule(GameObject& dragon) {
    auto& capsule = dragon.AddComponent<engine::CharacterController>();
    capsule.SetRadius(capsuleRadius);
    capsule.SetHeight(capsuleHeight);
    capsule.SetCenter({0.0f, capsuleCentreY, 0.0f});
    capsule.SetStepOffset(0.3f);
}

// The type must be inside the enumeration, because the kind is dereferenced unchecked;
// RegisterMissing passes indices below kindCount.
GameObject* BuildDragon(Creature::CreatureType type, GameObject* parent) {
    const DragonKind& kind = *DragonKinds::Find(type);
    GameObject* dragon = GameObject::Create(std::string(CreatureTypeName(type)), parent);
    // Set before the model is built, since DragonModel::Build copies the parent's layer to the
    // model's root.
    dragon->SetLayer(CreatureLayer());
    AddCapsule(*dragon);
    auto& animator = dragon->AddComponent<engine::Animator>();
    animator.SetController(DragonAnimations::Controller());
    const DragonModel::Rig rig = DragonModel::Build(*dragon, type);
    auto& behaviour = dragon->AddComponent<RuDragonController>();
    behaviour.creature = TemplateRecord(type);
    behaviour.Flying = kind.flying;
    behaviour.dragonRenderer = rig.body;
    behaviour.voxelLayers = engine::Layers::Bit(engine::Layers::kDefault);
    // Hung from the mouth joint, so the flames follow the head as the clips turn it.
    behaviour.fire =
        &Emitter(*rig.mouth, "Fire Breath", engine::ParticlePresets::DragonFireBreath());
    behaviour.FlyingParticles =
        &Emitter(rig.body->gameObject(), "Flight Trail", engine::ParticlePresets::FlightTrail());
    behaviour.RenderTextureCamera = &FilmCamera(*dragon, {0.9f, 1.1f, 3.4f}, {0.0f, 0.6f, 0.9f});
    return dragon;
}

// The same steps as for a dragon. The taller capsule spans 0.4 - 0.9 = -0.5 to 1.3, so the pony
// stands at the same height above the ground as a dragon does.
GameObject* BuildPony(GameObject* parent) {
    GameObject* pony = GameObject::Create("Pony", parent);
    pony->SetLayer(CreatureLayer());
    auto& capsule = pony->AddComponent<engine::CharacterController>();
    capsule.SetRadius(capsuleRadius);
    capsule.SetHeight(ponyCapsuleHeight);
    capsule.SetCenter({0.0f, ponyCapsuleCentreY, 0.0f});
    capsule.SetStepOffset(0.3f);
    auto& animator = pony->AddComponent<engine::Animator>();
    animator.SetController(PonyAnimations::Controller());
    const PonyModel::Rig rig = PonyModel::Build(*pony);
    auto& behaviour = pony->AddComponent<RuPonyController>();
    behaviour.creature = PonyRecord();
    behaviour.Flying = false;
    behaviour.ponyRenderer = rig.body;
    behaviour.voxelLayers = engine::Layers::Bit(engine::Layers::kDefault);
    behaviour.heartParticles = &Emitter(*rig.back, "Hearts", engine::ParticlePresets::Hearts());
    behaviour.RenderTextureCamera = &FilmCamera(*pony, {0.9f, 1.5f, 3.0f}, {0.0f, 0.9f, 0.6f});
    return pony;
}

} // namespace

void RegisterMissing() {
    for (int index = 0; index < Creature::kindCount; ++index) {
        const auto type = static_cast<Creature::CreatureType>(index);
        std::string path = TemplatePath(type);
        // A path that is already taken keeps its template, which also makes a second call
        // harmless: it finds each path registered and adds nothing.
        if (engine::Resources::HasTemplate(path))
            continue;
        // The kind is captured by value because the builder outlives this turn of the loop.
        engine::Resources::RegisterTemplate(
            std::move(path), [type](GameObject* parent) { return BuildDragon(type, parent); });
    }
    if (!engine::Resources::HasTemplate(ponyPath))
        engine::Resources::RegisterTemplate(ponyPath, BuildPony);
}

std::string TemplatePath(Creature::CreatureType type) {
    const std::string_view name = CreatureTypeName(type);
    return name.empty() ? std::string() : "Creatures/" + std::string(name);
}

std::string TemplatePath(const Creature& record) {
    // Tested before the type is looked at, as a Pony record also carries a Type, which would lead
    // to a dragon's path.
    if (dynamic_cast<const Pony*>(&record))
        return ponyPath;
    return TemplatePath(record.Type);
}

Creature* PonyRecord() {
    static Pony record = [] {
        Pony made;
        made.CreatureName = std::string(ponyDisplayName);
        return made;
    }();
    return &record;
}

// The first call makes the records of all kinds at once and the static array owns them, so the
// pointers stay good until the program ends. Callers must not delete them.
Creature* TemplateRecord(Creature::CreatureType type) {
    static const std::array<std::unique_ptr<Dragon>, Creature::kindCount> records = [] {
        std::array<std::unique_ptr<Dragon>, Creature::kindCount> made;
        for (int index = 0; index < Creature::kindCount; ++index) {
            const auto kind = static_cast<Creature::CreatureType>(index);
            made[static_cast<std::size_t>(index)] = std::make_unique<Dragon>(kind);
            made[static_cast<std::size_t>(index)]->CreatureName =
                std::string(DragonKinds::Find(kind)->displayName);
        }
        return made;
    }();
    // The signed index lets one test refuse both negative values and values from kindCount up.
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= Creature::kindCount)
        return nullptr;
    return records[static_cast<std::size_t>(index)].get();
}

// Each call claims the layer by name and repeats the collision rule, so the rule is in place
// whichever caller comes first.
int CreatureLayer() {
    const int layer = engine::Layers::Claim(creatureLayerName);
    engine::Layers::IgnoreCollision(ChunkTemplates::NoWalkLayer(), layer);
    return layer;
}

} // namespace CreatureTemplates
