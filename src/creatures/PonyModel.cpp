/*
 * Builds the pony as a tree of joints carrying box meshes. The mesh functions each describe one
 * part in its own joint's space, SharedMeshes builds them on first use and keeps them, and Build
 * hangs them under a fresh root for each pony. The joints' names are what the animation clips
 * address, so renaming one here cuts it off from its keys.
 */
#include "creatures/PonyModel.h"

#include "blocks/ModelBuilder.h"
#include "creatures/ModelJoint.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <map>
#include <memory>
#include <string>

namespace PonyModel {
namespace {

using CreatureModel::Joint;
using engine::GameObject;
using glm::vec3;
using glm::vec4;

const vec4 kCoat = Colour(0xB8703A);
const vec4 kCoatDark = Colour(0x9A5A2C);
const vec4 kMane = Colour(0xF3D27A);
const vec4 kManeDark = Colour(0xDDB04E);
const vec4 kMuzzle = Colour(0xF0C9A0);
const vec4 kHoof = Colour(0x3B2B22);
const vec4 kEyeWhite = Colour(0xFAFAF4);
const vec4 kDark = Colour(0x1C1820);
const vec4 kPink = Colour(0xE89AA0);

ModelBuilder BodyMesh() {
    ModelBuilder b;
    b.Box({-0.3f, -0.26f, -0.62f}, {0.3f, 0.26f, 0.62f}, kCoat);
    b.Box({-0.26f, -0.3f, -0.5f}, {0.26f, -0.2f, 0.5f}, kCoatDark); // the belly
    // A white star on the flank makes the pony easy to tell from a dragon at a glance.
    for (float side : {-1.0f, 1.0f}) {
        // The star is a plate 0.01 thick lying on the body's side, at 0.3 to 0.31 on the right and
        // -0.31 to -0.3 on the left.
        const float x = side > 0 ? 0.3f : -0.31f;
        b.Box({x, 0.0f, -0.28f}, {x + 0.01f, 0.12f, -0.16f}, kMane);
    }
    return b;
}

// Modelled lying along +z from its joint; the joint's angle in Build raises it.
ModelBuilder NeckMesh() {
    ModelBuilder b;
    b.Box({-0.15f, -0.16f, -0.05f}, {0.15f, 0.16f, 0.62f}, kCoat);
    // The mane runs down the top of the neck and falls to one side.
    b.Box({-0.07f, 0.16f, -0.05f}, {0.07f, 0.26f, 0.6f}, kMane);
    b.Box({0.12f, -0.02f, 0.0f}, {0.19f, 0.24f, 0.56f}, kManeDark);
    return b;
}

ModelBuilder HeadMesh() {
    ModelBuilder b;
    b.Box({-0.17f, -0.14f, -0.1f}, {0.17f, 0.16f, 0.26f}, kCoat);
    b.Box({-0.13f, -0.16f, 0.26f}, {0.13f, 0.08f, 0.56f}, kMuzzle);
    // Nostrils, eyes, the forelock and the ears.
    for (float side : {-1.0f, 1.0f}) {
        // Each nostril starts 0.005 inside the muzzle, whose front is at 0.56, and stands out
        // 0.01, so the two surfaces never coincide and flicker.
        b.Box({side * 0.07f - 0.025f, -0.04f, 0.555f}, {side * 0.07f + 0.025f, 0.0f, 0.57f}, kDark);
        // The eye is layered outwards from the head's side at 0.17: the white reaches 0.185 and
        // the dark pupil 0.195.
        b.Box({side > 0 ? 0.165f : -0.185f, 0.0f, 0.02f},
              {side > 0 ? 0.185f : -0.165f, 0.12f, 0.16f}, kEyeWhite);
        b.Box({side > 0 ? 0.18f : -0.195f, 0.02f, 0.07f}, {side > 0 ? 0.195f : -0.18f, 0.1f, 0.15f},
              kDark);
        const float x = side * 0.1f;
        b.Box({x - 0.05f, 0.16f, -0.08f}, {x + 0.05f, 0.34f, 0.0f}, kCoat);
        // The pink plate is centred on the ear's front face at z = 0, so half of its 0.01
        // thickness shows.
        b.Box({x - 0.025f, 0.18f, -0.005f}, {x + 0.025f, 0.3f, 0.005f}, kPink);
    }
    b.Box({-0.08f, 0.1f, 0.0f}, {0.08f, 0.22f, 0.24f}, kMane);
    b.Box({-0.05f, 0.04f, 0.2f}, {0.05f, 0.16f, 0.3f}, kMane);
    return b;
}

ModelBuilder TailMesh() {
    ModelBuilder b;
    b.Box({-0.08f, -0.1f, -0.2f}, {0.08f, 0.08f, 0.02f}, kMane);
    b.Box({-0.1f, -0.62f, -0.32f}, {0.1f, -0.08f, -0.12f}, kMane);
    b.Box({-0.07f, -0.72f, -0.3f}, {0.07f, -0.6f, -0.16f}, kManeDark);
    return b;
}

// From the hip or shoulder down to the hoof, 0.75 long.
ModelBuilder LegMesh() {
    ModelBuilder b;
    b.Box({-0.1f, -0.62f, -0.1f}, {0.1f, 0.06f, 0.1f}, kCoat);
    // The hoof ends at -0.75. With the leg joint at -0.25 and the body at 0.5, that is 0.5 - 0.25
    // - 0.75 = -0.5 below the root.
    b.Box({-0.11f, -0.75f, -0.11f}, {0.11f, -0.62f, 0.12f}, kHoof);
    return b;
}

// Meshes by part name. The transparent std::less<> lets find take a string_view without making a
// string.
struct Meshes {
    std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> parts;
};

const Meshes& SharedMeshes() {
    // A function-local static is initialised once, on the first call, and later calls return the
    // same meshes.
    static const Meshes meshes = [] {
        Meshes made;
        made.parts["Body"] = BodyMesh().Build();
        made.parts["Neck"] = NeckMesh().Build();
        made.parts["Head"] = HeadMesh().Build();
        made.parts["Tail"] = TailMesh().Build();
        made.parts["Leg"] = LegMesh().Build();
        return made;
    }();
    return meshes;
}

} // namespace

Rig Build(GameObject& parent) {
    const Meshes& meshes = SharedMeshes();
    auto mesh = [&meshes](std::string_view part) {
        // The result is dereferenced directly, so the part has to be one of the keys filled in by
        // SharedMeshes.
        return meshes.parts.find(part)->second;
    };
    Rig rig;
    rig.root = GameObject::Create("Model", &parent);
    // Set before the first joint is made, as Joint copies the layer from its parent.
    rig.root->SetLayer(parent.layer());
    GameObject& body = Joint(*rig.root, "Body", {0.0f, 0.5f, 0.0f}, {}, mesh("Body"));
    rig.body = body.GetComponent<engine::MeshRenderer>();
    // A bare joint 0.04 above the body's top at 0.26; as a child of the body it follows the body's
    // animation.
    rig.back = &Joint(body, "Back", {0.0f, 0.3f, 0.0f}, {}, nullptr);
    GameObject& neck =
        Joint(body, "Neck", {0.0f, 0.12f, 0.52f}, {-50.0f, 0.0f, 0.0f}, mesh("Neck"));
    // Both tilts are about x, so they add up: -50 + 60 leaves the head 10 degrees off the body's
    // own angle.
    Joint(neck, "Head", {0.0f, 0.04f, 0.58f}, {60.0f, 0.0f, 0.0f}, mesh("Head"));
    Joint(body, "Tail", {0.0f, 0.18f, -0.62f}, {15.0f, 0.0f, 0.0f}, mesh("Tail"));
    const struct {
        const char* name;
        vec3 at;
    } legs[] = {{"LegFL", {-0.19f, -0.25f, 0.45f}},
                {"LegFR", {0.19f, -0.25f, 0.45f}},
                {"LegBL", {-0.19f, -0.25f, -0.45f}},
                {"LegBR", {0.19f, -0.25f, -0.45f}}};
    // The leg's mesh reaches 0.06 above its joint, into the body, which hides the top end as the
    // leg swings.
    for (const auto& leg : legs)
        Joint(body, leg.name, leg.at, {}, mesh("Leg"));
    return rig;
}

} // namespace PonyModel
