/*
 * Builds the egg and its pedestal from boxes and gives the egg an animator that rocks it or throws
 * its top off. The two halves come from the same layer and tooth code, called with different
 * height ranges, and each is a mesh under its own node. The clips address these nodes by the names
 * "Shell" and "Top", so renaming a node means renaming its keys. "Top" is a child of "Shell":
 * rocking moves both halves, while cracking moves the upper one alone.
 */
#include "creatures/EggModel.h"

#include "blocks/ModelBuilder.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"

#include <cmath>
#include <memory>

namespace EggModel {
namespace {

using engine::GameObject;

constexpr float kCrackHeight = 0.62f; // of the egg, from its foot
// Each layer is 1.3 / 14, about 0.093 high.
constexpr int kLayers = 14;
constexpr float kWidest = 0.46f;

// The egg's half width at height `y` (0 to eggHeight): fuller below, pointed above.
float Radius(float y) {
    const float t = y / eggHeight;
    const float below = std::sqrt(std::max(0.0f, 1.0f - std::pow((t - 0.42f) / 0.42f, 2.0f)));
    const float above = std::sqrt(std::max(0.0f, 1.0f - std::pow((t - 0.42f) / 0.58f, 2.0f)));
    return kWidest * (t < 0.42f ? below : above);
}

// One layer: two crossed boxes give an eight-sided ring.
void Layer(ModelBuilder& b, float y0, float y1, float r, glm::vec4 shell) {
    b.Box({-r, y0, -r * 0.72f}, {r, y1, r * 0.72f}, shell);
    b.Box({-r * 0.72f, y0, -r}, {r * 0.72f, y1, r}, Shade(shell, 0.94f));
}

// Layers from height `from` to `to`, relative to `base`, with spots on the way.
void Shell(ModelBuilder& b, float from, float to, float base) {
    const glm::vec4 shell = Colour(0xF4E6C4);
    const glm::vec4 spot = Colour(0x7BB661);
    const float step = eggHeight / kLayers;
    for (int i = 0; i < kLayers; ++i) {
        const float y0 = static_cast<float>(i) * step;
        const float y1 = y0 + step;
        // The tolerance drops a layer that touches the range only through rounding, which would
        // otherwise become a paper-thin box.
        if (y1 <= from + 1e-4f || y0 >= to - 1e-4f)
            continue;
        const float lo = std::max(y0, from), hi = std::min(y1, to);
        // Taken at the middle of the uncut layer, so both parts of a layer cut by the crack are
        // equally wide. Layer 6 spans 0.557 to 0.650: the bottom half gets it up to 0.62, the top
        // half the rest, both with the radius at 0.604.
        const float r = std::max(0.06f, Radius((y0 + y1) * 0.5f));
        Layer(b, lo - base, hi - base, r, shell);
        // Spots fall on layers 1, 4, 7, 10 and 13. As 3 is odd, the parity flips from one spotted
        // layer to the next, and so the spots change sides.
        if (i % 3 == 1) {
            const float s = 0.08f;
            const float side = (i % 2 == 0) ? 1.0f : -1.0f;
            // Sunk 0.02 into the shell and standing 0.015 out of it, so that the faces don't
            // coincide and flicker. Only the -z and +x sides carry spots.
            b.Box({side * r * 0.4f - s, lo - base + 0.01f, -r - 0.015f},
                  {side * r * 0.4f + s, hi - base - 0.01f, -r + 0.02f}, spot);
            b.Box({r - 0.02f, lo - base + 0.01f, -side * r * 0.3f - s},
                  {r + 0.015f, hi - base - 0.01f, -side * r * 0.3f + s}, spot);
        }
    }
}

// Teeth along the crack: the bottom half keeps every other one, the top half the rest.
void Teeth(ModelBuilder& b, float base, bool upper) {
    const glm::vec4 shell = Colour(0xEADBB5);
    const float r = Radius(kCrackHeight);
    const float tooth = 0.07f;
    for (int k = -3; k <= 3; ++k) {
        // The upper half keeps k = -3, -1, 1 and 3, the lower one -2, 0 and 2.
        if ((k % 2 == 0) == upper)
            continue;
        // Seven teeth, each 2r/7 wide, fill the side exactly: k = 3 is centred on 0.857r and ends
        // at r.
        const float x = static_cast<float>(k) * r / 3.5f;
        // Upper teeth hang down from the crack (0.55 to 0.62) and lower ones stand up from it
        // (0.62 to 0.69), so each set fills the gaps of the other while the egg is whole.
        const float y0 = upper ? kCrackHeight - tooth : kCrackHeight;
        const float y1 = upper ? kCrackHeight : kCrackHeight + tooth;
        b.Box({x - r / 7.0f, y0 - base, -r}, {x + r / 7.0f, y1 - base, -r + 0.06f}, shell);
        b.Box({x - r / 7.0f, y0 - base, r - 0.06f}, {x + r / 7.0f, y1 - base, r}, shell);
        b.Box({-r, y0 - base, x - r / 7.0f}, {-r + 0.06f, y1 - base, x + r / 7.0f}, shell);
        b.Box({r - 0.06f, y0 - base, x - r / 7.0f}, {r, y1 - base, x + r / 7.0f}, shell);
    }
}

GameObject& Pedestal(GameObject& parent) {
    const glm::vec4 stone = Colour(0x9AA3B5);
    const glm::vec4 trim = Colour(0xD9B45A);
    ModelBuilder b;
    b.Box({-0.95f, 0.0f, -0.95f}, {0.95f, 0.14f, 0.95f}, Shade(stone, 0.8f));
    b.Box({-0.7f, 0.14f, -0.7f}, {0.7f, pedestalHeight - 0.12f, 0.7f}, stone);
    b.Box({-0.9f, pedestalHeight - 0.12f, -0.9f}, {0.9f, pedestalHeight, 0.9f}, Shade(stone, 1.1f));
    // The band is 0.01 wider than the slab on each side, so it shows in front of the slab's faces.
    b.Box({-0.91f, pedestalHeight - 0.1f, -0.91f}, {0.91f, pedestalHeight - 0.06f, 0.91f}, trim);
    return b.Attach(parent, "Pedestal", ModelMaterials::Painted());
}

GameObject& Shadow(GameObject& parent) {
    ModelBuilder b;
    const glm::vec4 dark = Colour(0x505869);
    b.Box({-0.5f, 0.0f, -0.38f}, {0.5f, 0.012f, 0.38f}, dark);
    b.Box({-0.38f, 0.0f, -0.5f}, {0.38f, 0.012f, 0.5f}, dark);
    GameObject& shadow = b.Attach(parent, "Egg Shadow", ModelMaterials::Painted());
    // Lifted 0.002 off the pedestal, as two faces at the same height would flicker.
    shadow.transform().SetLocalPosition({0.0f, pedestalHeight + 0.002f, 0.0f});
    return shadow;
}

std::shared_ptr<const engine::AnimationClip> Rocking() {
    auto clip = std::make_shared<engine::AnimationClip>("Whole", 2.4f);
    // The rocking takes 0.9 seconds; the equal keys at 0.9 and 2.4 then hold the egg still for 1.5
    // seconds.
    clip->Key("Shell", 0.0f, {0.0f, 0.0f, 0.0f})
        .Key("Shell", 0.3f, {0.0f, 0.0f, 6.0f})
        .Key("Shell", 0.6f, {0.0f, 0.0f, -5.0f})
        .Key("Shell", 0.9f, {0.0f, 0.0f, 0.0f})
        .Key("Shell", 2.4f, {0.0f, 0.0f, 0.0f})
        .Key("Top", 0.0f, {0.0f, 0.0f, 0.0f});
    return clip;
}

std::shared_ptr<const engine::AnimationClip> Cracking() {
    auto clip = std::make_shared<engine::AnimationClip>("Cracked", 0.6f, false);
    // Levels the bottom half if the tap came in the middle of a rock. The top tips and rises for
    // 0.25 seconds, then turns further as it drops away to the side.
    clip->Key("Shell", 0.0f, {0.0f, 0.0f, 0.0f})
        .Key("Top", 0.0f, {0.0f, 0.0f, 0.0f})
        .Key("Top", 0.25f, {0.0f, 0.0f, -40.0f}, {0.35f, 0.45f, 0.0f})
        .Key("Top", 0.6f, {0.0f, 20.0f, -110.0f}, {0.95f, -0.45f, 0.2f});
    return clip;
}

std::shared_ptr<const engine::AnimatorController> Controller() {
    // Built on the first call and shared by all eggs after that.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddParameter("State", engine::AnimatorParameterType::Int, 2.0f);
        const int whole = c->AddState("Whole", Rocking());
        const int cracked = c->AddState("Cracked", Cracking());
        c->SetDefaultState(whole);
        constexpr int any = engine::AnimatorTransition::anyState;
        // The values 1 and 2 must match crackedState and wholeState in EggController. The
        // parameter starts at 2, in line with the default state.
        c->AddTransition(any, cracked, {{"State", engine::ConditionMode::Equals, 1.0f}}, 0.05f);
        c->AddTransition(any, whole, {{"State", engine::ConditionMode::Equals, 2.0f}}, 0.05f);
        return c;
    }();
    return controller;
}

} // namespace

Parts Build(GameObject& parent) {
    Parts parts;
    parts.pedestal = &Pedestal(parent);
    parts.shadow = &Shadow(parent);
    GameObject* egg = GameObject::Create("Egg", &parent);
    egg->transform().SetLocalPosition({0.0f, pedestalHeight, 0.0f});
    // Its origin is the egg's foot on the pedestal, so the egg rocks about the point it stands on.
    GameObject* shell = GameObject::Create("Shell", egg);
    {
        ModelBuilder b;
        Shell(b, 0.0f, kCrackHeight, 0.0f);
        Teeth(b, 0.0f, false);
        b.Attach(*shell, "Bottom", ModelMaterials::Painted());
    }
    GameObject* top = GameObject::Create("Top", shell);
    // The pivot lies on the crack, and the upper mesh is built with that height subtracted, so the
    // halves meet when the node is at rest.
    top->transform().SetLocalPosition({0.0f, kCrackHeight, 0.0f});
    {
        ModelBuilder b;
        Shell(b, kCrackHeight, eggHeight, kCrackHeight);
        Teeth(b, kCrackHeight, true);
        b.Attach(*top, "Top Shell", ModelMaterials::Painted());
    }
    auto& animator = egg->AddComponent<engine::Animator>();
    animator.SetController(Controller());
    parts.egg = egg;
    parts.animator = &animator;
    // Kept outside the egg's nodes, so neither the rocking nor the cracking moves the hatchling
    // placed on it.
    parts.top = GameObject::Create("Pedestal Top", &parent);
    parts.top->transform().SetLocalPosition({0.0f, pedestalHeight, 0.0f});
    return parts;
}

} // namespace EggModel
