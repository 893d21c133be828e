#include "player/PlayerArm.h"

#include "blocks/ModelBuilder.h"
#include "engine/core/GameObject.h"
#include "player/ArmSwing.h"

namespace {

constexpr unsigned kSleeve = 0x3d7fd6; // a bright jumper
constexpr unsigned kCuff = 0xf2c94c;
constexpr unsigned kSkin = 0xf1c39b;

void BuildModel(engine::GameObject& arm) {
    ModelBuilder model;
    model.Box({-0.065f, -0.065f, -0.42f}, {0.065f, 0.065f, 0.06f}, Colour(kSleeve));
    model.Box({-0.07f, -0.07f, 0.06f}, {0.07f, 0.07f, 0.1f}, Colour(kCuff));
    model.Box({-0.055f, -0.06f, 0.1f}, {0.055f, 0.05f, 0.23f}, Colour(kSkin));
    // The thumb, on the inner side toward the centre of the view.
    model.Box({-0.085f, -0.02f, 0.12f}, {-0.055f, 0.03f, 0.19f}, Shade(Colour(kSkin), 0.92f));
    model.Attach(arm, "Arm Model", ModelMaterials::Painted());
}

} // namespace

PlayerArm PlayerArm::Build(engine::GameObject& parent) {
    PlayerArm built;
    built.arm = engine::GameObject::Create("Arm", &parent);
    engine::Transform& pose = built.arm->transform();
    pose.SetLocalPosition({0.3f, -0.31f, 0.6f});
    // Leaning in toward the cross-hair and tipped up a little, as a hand held ready.
    pose.SetLocalEulerAngles({-8.0f, -14.0f, 0.0f});
    BuildModel(*built.arm);
    built.swing = &built.arm->AddComponent<ArmSwing>();
    engine::GameObject* holder = engine::GameObject::Create("Block Holder", built.arm);
    holder->transform().SetLocalPosition({0.0f, 0.1f, 0.2f});
    holder->transform().SetLocalScale(glm::vec3(0.22f));
    built.blockHolder = &holder->transform();
    return built;
}
