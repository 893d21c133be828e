#include "blocks/ShapedBlockTemplates.h"

#include "blocks/DoorSwing.h"
#include "blocks/ModelBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/particles/ParticlePresets.h"

#include <string>

namespace ShapedBlockTemplates {

namespace {

const glm::vec4 kWood = Colour(0xa8743c);
const glm::vec4 kDarkWood = Colour(0x6e4522);
const glm::vec4 kIron = Colour(0x3a3a40);
const glm::vec4 kBrass = Colour(0xf0c040);

struct DoorLook {
    const char* path;
    unsigned colour;
};
constexpr DoorLook kDoors[] = {
    {"Objects/Door", 0xa8743c},      {"Objects/DoorBlue", 0x3a7ae8},
    {"Objects/DoorGreen", 0x3ab04a}, {"Objects/DoorYellow", 0xf2c830},
    {"Objects/DoorPink", 0xff8fc0},  {"Objects/DoorPurple", 0x9a50e0},
};

// The first layer nobody has named, from the top, clear of the low layers scenes name by hand.
int ClaimLayer() {
    for (int layer = engine::Layers::kCount - 1; layer > 0; --layer)
        if (engine::Layers::Name(layer).empty())
            return layer;
    return engine::Layers::kCount - 1;
}

// A leaf 2 high and 1 wide, thin along x, hanging from a hinge on its south edge.
engine::GameObject* Door(engine::GameObject* parent, const DoorLook& look) {
    std::string name = std::string(look.path).substr(std::string("Objects/").size());
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    engine::GameObject* hinge = engine::GameObject::Create("Hinge", root);
    hinge->transform().SetLocalPosition({0.0f, 0.0f, -0.5f});
    glm::vec4 paint = Colour(look.colour), trim = Shade(paint, 0.72f);
    ModelBuilder leaf;
    leaf.Box({-0.06f, -0.98f, 0.03f}, {0.06f, 0.98f, 0.97f}, paint);
    for (float side : {-1.0f, 1.0f}) {
        float face = side * 0.06f, proud = side * 0.085f;
        glm::vec3 a{std::min(face, proud), 0.0f, 0.0f}, b{std::max(face, proud), 0.0f, 0.0f};
        // Two sunk panels and a knob on either face.
        leaf.Box({a.x, 0.12f, 0.16f}, {b.x, 0.84f, 0.84f}, trim);
        leaf.Box({a.x, -0.84f, 0.16f}, {b.x, -0.12f, 0.84f}, trim);
        float knob = side * 0.13f;
        leaf.Box({std::min(face, knob), -0.08f, 0.8f}, {std::max(face, knob), 0.02f, 0.9f}, kBrass);
    }
    leaf.Attach(*hinge, "Leaf", ModelMaterials::Painted());
    root->AddComponent<DoorSwing>().hinge = &hinge->transform();
    return root;
}

void RegisterIfMissing(const char* path, engine::Resources::Factory factory) {
    if (!engine::Resources::HasTemplate(path))
        engine::Resources::RegisterTemplate(path, std::move(factory));
}

} // namespace

int LadderLayer() {
    int layer = engine::Layers::NameToLayer(ladderLayerName);
    if (layer >= 0)
        return layer;
    layer = ClaimLayer();
    engine::Layers::SetName(layer, ladderLayerName);
    for (int other = 0; other < engine::Layers::kCount; ++other)
        engine::Layers::IgnoreCollision(layer, other);
    return layer;
}

// Two rails and four rungs against the north side of the cell.
engine::GameObject* Ladder(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("Ladder", parent);
    ModelBuilder model;
    for (float x : {-0.38f, 0.38f})
        model.Box({x - 0.05f, -0.5f, 0.4f}, {x + 0.05f, 0.5f, 0.49f}, kDarkWood);
    for (float y : {-0.375f, -0.125f, 0.125f, 0.375f})
        model.Box({-0.33f, y - 0.035f, 0.42f}, {0.33f, y + 0.035f, 0.47f}, kWood);
    model.Attach(*root, "Rails", ModelMaterials::Painted());
    // Deep enough that a short ray from the middle of the cell reaches it.
    root->AddComponent<engine::BoxCollider>(glm::vec3(0.9f, 1.0f, 0.3f),
                                            glm::vec3(0.0f, 0.0f, 0.35f));
    root->SetLayerRecursively(LadderLayer());
    return root;
}

// A burning core in two colours inside a flickering flame.
engine::GameObject* Flame(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("Flame", parent);
    ModelBuilder core;
    core.Box({-0.05f, 0.0f, -0.05f}, {0.05f, 0.16f, 0.05f}, Colour(0xff8a20));
    core.Box({-0.03f, 0.02f, -0.03f}, {0.03f, 0.2f, 0.03f}, Colour(0xffe070));
    core.Attach(*root, "Core", ModelMaterials::Glowing());
    root->AddComponent<engine::ParticleSystem>(
        engine::ParticlePresets::TorchFlame(),
        static_cast<std::uint32_t>(engine::Random::Range(1, 1 << 30)));
    return root;
}

// A stick leaning off the north wall of the cell on an iron bracket, burning at its tip.
engine::GameObject* WallTorch(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("WallTorch", parent);
    ModelBuilder model;
    model.Box({-0.07f, -0.32f, 0.44f}, {0.07f, -0.18f, 0.5f}, kIron);
    glm::vec3 pivot{0.0f, -0.25f, 0.47f};
    model.TiltedBox({-0.04f, -0.25f, 0.43f}, {0.04f, 0.2f, 0.51f}, kDarkWood, pivot, -25.0f);
    model.Attach(*root, "Stick", ModelMaterials::Painted());
    engine::GameObject* flame = Flame(root);
    flame->transform().SetLocalPosition({0.0f, 0.15f, 0.28f});
    return root;
}

// Planks across iron straps, standing in the model's z-y plane at its -x side: the block rolls
// the model by 90 degrees so that it lies on the floor of the cell with the straps on top.
engine::GameObject* Trapdoor(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("Trapdoor", parent);
    ModelBuilder model;
    for (int i = 0; i < 4; ++i) {
        float y0 = -0.48f + static_cast<float>(i) * 0.24f;
        model.Box({-0.5f, y0 + 0.01f, -0.48f}, {-0.42f, y0 + 0.23f, 0.48f},
                  i % 2 ? kWood : Shade(kWood, 0.9f));
    }
    for (float z : {-0.3f, 0.3f})
        model.Box({-0.42f, -0.46f, z - 0.04f}, {-0.4f, 0.46f, z + 0.04f}, kIron);
    model.Attach(*root, "Planks", ModelMaterials::Painted());
    return root;
}

void RegisterMissing() {
    RegisterIfMissing("Objects/Ladder", Ladder);
    RegisterIfMissing("Objects/WallTorch", WallTorch);
    RegisterIfMissing("Objects/Trapdoor", Trapdoor);
    RegisterIfMissing("Objects/Flame", Flame);
    for (const DoorLook& look : kDoors)
        RegisterIfMissing(look.path,
                          [&look](engine::GameObject* parent) { return Door(parent, look); });
}

} // namespace ShapedBlockTemplates
