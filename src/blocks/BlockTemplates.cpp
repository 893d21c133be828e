/*
 * Provides factories that build block scene objects under a given parent, and registers them under
 * resource paths. The factories share two helpers, one for a particle emitter and one for a
 * vertex-coloured mesh. Registration stores only the factories; meshes and the material are made
 * when a model is first built and shared by later ones. The paths must match the strings that
 * blocks pass when they spawn their objects.
 */
#include "blocks/BlockTemplates.h"

#include "blocks/BlockModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/particles/ParticlePresets.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace BlockTemplates {

namespace {

engine::GameObject* Emitter(const char* name, engine::GameObject* parent,
                            engine::ParticleSettings settings, const glm::vec3& at) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform().SetLocalPosition(at);
    // Every emitter its own seed, so neighbouring fires do not flicker in step.
    static std::uint32_t seed = 1;
    // The counter is shared by all emitters made here: if the first object built is a fire, its
    // flames get seed 1 and its smoke 2.
    object->AddComponent<engine::ParticleSystem>(std::move(settings), seed++);
    return object;
}

engine::GameObject* Model(const char* name, engine::GameObject* parent,
                          const std::shared_ptr<engine::Mesh>& mesh) {
    // One material serves every model, since the colours come from the mesh vertices.
    static const auto material = engine::Materials::VertexColoured();
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::MeshFilter>().SetMesh(mesh);
    object->AddComponent<engine::MeshRenderer>(material);
    return object;
}

// Flames licking over the top of the burning block, with smoke above them.
engine::GameObject* Fire(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("Fire", parent);
    // A copy of the preset, so changing the emitter shape affects only this object's flames.
    engine::ParticleSettings flames = engine::ParticlePresets::Fire();
    flames.shape = engine::EmitterShape::Box;
    flames.boxSize = {0.9f, 0.1f, 0.9f};
    // Half a unit above the root is the top face when the root sits at the cell's centre; the thin
    // box spreads flames over nearly all of it.
    Emitter("Flames", root, flames, {0.0f, 0.5f, 0.0f});
    Emitter("Smoke", root, engine::ParticlePresets::Smoke(), {0.0f, 1.2f, 0.0f});
    return root;
}

engine::GameObject* Poop(engine::GameObject* parent) {
    // Built on the first call and shared by every later dropping, so a change to this mesh would
    // show on all of them.
    static const auto mesh = BlockModels::Dropping();
    return Model("Poop", parent, mesh);
}

engine::GameObject* Rainbow(engine::GameObject* parent) {
    static const auto mesh = BlockModels::Rainbow();
    return Model("Rainbow", parent, mesh);
}

engine::GameObject* Fairy(engine::GameObject* parent) {
    return Emitter("Fairy", parent, engine::ParticlePresets::FairySparkles(), glm::vec3(0.0f));
}

engine::GameObject* Fish(engine::GameObject* parent) {
    return Emitter("Fish", parent, engine::ParticlePresets::Fish(), glm::vec3(0.0f));
}

engine::GameObject* Seahorse(engine::GameObject* parent) {
    return Emitter("Seahorse", parent, engine::ParticlePresets::Seahorses(), glm::vec3(0.0f));
}

// A template already registered under the path is kept and the factory given here is dropped, so a
// scene's own templates must be registered first.
void RegisterIfMissing(const char* path, engine::Resources::Factory factory) {
    if (!engine::Resources::HasTemplate(path))
        engine::Resources::RegisterTemplate(path, std::move(factory));
}

} // namespace

void RegisterMissing() {
    RegisterIfMissing("Objects/Fire", Fire);
    RegisterIfMissing("Objects/Poop", Poop);
    RegisterIfMissing("Objects/Rainbow", Rainbow);
    RegisterIfMissing("Particles/Fairy", Fairy);
    RegisterIfMissing("Particles/Fish", Fish);
    RegisterIfMissing("Particles/Seahorse", Seahorse);
}

} // namespace BlockTemplates
