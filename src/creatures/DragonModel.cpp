/*
 * Makes the dragon out of boxes: one mesh per body part, painted for the kind, hung on a tree of
 * named joints that the animation clips turn. Build looks up the kind, takes its meshes from a
 * cache filled on first use, and creates the joints from the body outwards. Each mesh is drawn
 * around its own joint, with +z toward the head and y up, so turning a joint swings the part about
 * the place where it is attached. The caller gets the body's renderer and the mouth to attach
 * things to.
 */
#include "creatures/DragonModel.h"

#include "blocks/ModelBuilder.h"
#include "creatures/DragonKinds.h"
#include "creatures/ModelJoint.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace DragonModel {
namespace {

using CreatureModel::Joint;
using engine::GameObject;
using glm::vec3;
using glm::vec4;

const vec4 kEyeWhite = Colour(0xFAFAF4);
const vec4 kDark = Colour(0x1C1820);

// The colours of one kind, part by part; the banded kind changes colour along the body.
struct Paint {
    // A reference, so the kind must outlive the paint; Build passes one from the constant table.
    const DragonKind& kind;
    // Bands run from head to tail: head 0, neck 1, body and legs 2, tail 3 to 5. Other kinds
    // ignore the number.
    vec4 Hide(int band) const { return kind.banded ? DragonKinds::Band(band, 6) : kind.body; }
    vec4 Belly() const { return kind.belly; }
    vec4 Accent() const { return kind.accent; }
    // On the banded kind the wings take bands 1, 3 and 5 from root to tip, while Belly stays one
    // colour.
    vec4 Skin(int band) const { return kind.banded ? DragonKinds::Band(band, 6) : kind.belly; }
};

ModelBuilder BodyMesh(const Paint& paint) {
    ModelBuilder b;
    b.Box({-0.38f, -0.28f, -0.68f}, {0.38f, 0.3f, 0.68f}, paint.Hide(2));
    // Reaches 0.05 below the hide, so the belly shows from beneath instead of being hidden inside
    // the body.
    b.Box({-0.3f, -0.33f, -0.55f}, {0.3f, -0.1f, 0.58f}, paint.Belly());
    for (float z : {-0.5f, -0.18f, 0.14f, 0.46f})
        b.Box({-0.05f, 0.3f, z - 0.08f}, {0.05f, 0.42f, z + 0.08f}, paint.Accent());
    return b;
}

ModelBuilder NeckMesh(const Paint& paint) {
    ModelBuilder b;
    // Starts 0.08 behind the joint, inside the body, so no gap opens when the neck bends.
    b.Box({-0.17f, -0.17f, -0.08f}, {0.17f, 0.17f, 0.56f}, paint.Hide(1));
    b.Box({-0.12f, -0.21f, 0.0f}, {0.12f, -0.12f, 0.5f}, paint.Belly());
    b.Box({-0.04f, 0.17f, 0.14f}, {0.04f, 0.28f, 0.3f}, paint.Accent());
    return b;
}

ModelBuilder HeadMesh(const Paint& paint) {
    ModelBuilder b;
    b.Box({-0.24f, -0.1f, -0.12f}, {0.24f, 0.22f, 0.34f}, paint.Hide(0));
    b.Box({-0.17f, -0.06f, 0.34f}, {0.17f, 0.13f, 0.68f}, paint.Hide(0));
    for (float side : {-1.0f, 1.0f}) {
        // Eyes big enough to read the face from 15 units away.
        b.Box({side > 0 ? 0.235f : -0.262f, 0.03f, 0.1f},
              {side > 0 ? 0.262f : -0.235f, 0.17f, 0.26f}, kEyeWhite);
        // The pupil stands 0.01 further out than the white (0.272 against 0.262), so the two faces
        // do not flicker in the same plane.
        b.Box({side > 0 ? 0.255f : -0.272f, 0.05f, 0.16f},
              {side > 0 ? 0.272f : -0.255f, 0.14f, 0.24f}, kDark);
        b.Box({side * 0.12f - 0.03f, 0.06f, 0.67f}, {side * 0.12f + 0.03f, 0.1f, 0.69f}, kDark);
        // Horns sweep back from the crown.
        const float x = side * 0.14f;
        // Tilted about the middle of its base, so the foot stays sunk in the skull, whose top is
        // at 0.22, while the tip swings back.
        b.TiltedBox({x - 0.04f, 0.2f, -0.12f}, {x + 0.04f, 0.48f, -0.04f}, paint.Accent(),
                    {x, 0.2f, -0.08f}, -35.0f);
    }
    return b;
}

ModelBuilder JawMesh(const Paint& paint) {
    ModelBuilder b;
    // Lies wholly in front of the joint, which acts as the hinge: positive pitch drops the front
    // end and opens the mouth.
    b.Box({-0.15f, -0.09f, 0.0f}, {0.15f, 0.0f, 0.52f}, paint.Belly());
    for (float side : {-1.0f, 1.0f})
        b.Box({side * 0.1f - 0.025f, 0.0f, 0.42f}, {side * 0.1f + 0.025f, 0.05f, 0.47f}, kEyeWhite);
    return b;
}

// The segment must be 0 to 3, as it indexes both tables. The box runs backwards from the joint,
// with 0.02 in front of it to cover the seam.
ModelBuilder TailMesh(const Paint& paint, int segment) {
    static constexpr float half[] = {0.15f, 0.12f, 0.09f, 0.06f};
    static constexpr float length[] = {0.45f, 0.42f, 0.38f, 0.3f};
    const float h = half[segment], l = length[segment];
    ModelBuilder b;
    // Segments 0 to 3 take bands 3, 4, 5 and 5, since there are six bands and the last two
    // segments share one.
    b.Box({-h, -h * 0.85f, -l}, {h, h * 0.85f, 0.02f}, paint.Hide(3 + std::min(segment, 2)));
    if (segment < 3)
        b.Box({-0.035f, h * 0.85f, -l * 0.7f}, {0.035f, h * 0.85f + 0.09f, -l * 0.3f},
              paint.Accent());
    else
        b.Box({-0.17f, -0.03f, -0.52f}, {0.17f, 0.03f, -0.24f}, paint.Accent()); // the spade
    return b;
}

ModelBuilder LegMesh(const Paint& paint) {
    ModelBuilder b;
    b.Box({-0.11f, -0.48f, -0.12f}, {0.11f, 0.06f, 0.12f}, paint.Hide(2));
    // The foot's underside is 0.57 below the hip. With the body at 0.25 and the hip 0.18 below
    // that, it ends at 0.25 - 0.18 - 0.57 = -0.5, the bottom of the capsule.
    b.Box({-0.13f, -0.57f, -0.14f}, {0.13f, -0.44f, 0.2f}, paint.Hide(2));
    b.Box({-0.12f, -0.57f, 0.2f}, {0.12f, -0.5f, 0.26f}, paint.Accent());
    return b;
}

// The left wing reaches out along -x; the right one is its mirror.
ModelBuilder WingMesh(const Paint& paint, float side) {
    // Mirroring negates x and also swaps its two ends, so that min stays below max: -0.4 to 0
    // becomes 0 to 0.4.
    auto box = [side](ModelBuilder& b, vec3 min, vec3 max, vec4 colour) {
        if (side > 0)
            b.Box({-max.x, min.y, min.z}, {-min.x, max.y, max.z}, colour);
        else
            b.Box(min, max, colour);
    };
    ModelBuilder b;
    box(b, {-1.15f, -0.04f, 0.05f}, {0.0f, 0.05f, 0.16f}, paint.Accent());
    // Three strips, each shallower, taper the skin toward the tip.
    box(b, {-0.4f, -0.015f, -0.62f}, {0.0f, 0.015f, 0.08f}, paint.Skin(1));
    box(b, {-0.76f, -0.015f, -0.5f}, {-0.4f, 0.015f, 0.08f}, paint.Skin(3));
    box(b, {-1.1f, -0.015f, -0.32f}, {-0.76f, 0.015f, 0.08f}, paint.Skin(5));
    return b;
}

struct Meshes {
    // The transparent comparison lets Build search by string_view without making a string.
    std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> parts;
};

// Meshes are made once per kind and shared by its dragons, so changing one would change them all.
// The type indexes the cache unchecked; Build has already refused values outside the enumeration.
const Meshes& MeshesOf(Creature::CreatureType type, const DragonKind& kind) {
    static std::array<std::unique_ptr<Meshes>, Creature::kindCount> cache;
    auto& slot = cache[static_cast<std::size_t>(type)];
    if (slot)
        return *slot;
    slot = std::make_unique<Meshes>();
    const Paint paint{kind};
    auto& parts = slot->parts;
    parts["Body"] = BodyMesh(paint).Build();
    parts["Neck"] = NeckMesh(paint).Build();
    parts["Head"] = HeadMesh(paint).Build();
    parts["Jaw"] = JawMesh(paint).Build();
    for (int i = 0; i < 4; ++i)
        parts["Tail" + std::to_string(i + 1)] = TailMesh(paint, i).Build();
    parts["Leg"] = LegMesh(paint).Build();
    parts["WingL"] = WingMesh(paint, -1.0f).Build();
    parts["WingR"] = WingMesh(paint, 1.0f).Build();
    return *slot;
}

} // namespace

// An unknown type returns an empty rig before any object is created, so the caller must expect
// null pointers in that case.
Rig Build(GameObject& parent, Creature::CreatureType type) {
    const DragonKind* kind = DragonKinds::Find(type);
    if (!kind)
        return {};
    const Meshes& meshes = MeshesOf(type, *kind);
    // The name must be one that MeshesOf stores, because the result of the search is used
    // unchecked.
    auto mesh = [&meshes](std::string_view part) {
        return meshes.parts.find(part)->second;
    };
    Rig rig;
    rig.root = GameObject::Create("Model", &parent);
    rig.root->SetLayer(parent.layer());
    GameObject& body = Joint(*rig.root, "Body", {0.0f, 0.25f, 0.0f}, {}, mesh("Body"));
    rig.body = body.GetComponent<engine::MeshRenderer>();
    // Raised 35 degrees; the head turns back by the same amount, so the dragon looks straight
    // ahead at rest.
    GameObject& neck = Joint(body, "Neck", {0.0f, 0.18f, 0.6f}, {-35.0f, 0.0f, 0.0f}, mesh("Neck"));
    GameObject& head = Joint(neck, "Head", {0.0f, 0.0f, 0.5f}, {35.0f, 0.0f, 0.0f}, mesh("Head"));
    Joint(head, "Jaw", {0.0f, -0.08f, 0.12f}, {}, mesh("Jaw"));
    // Has no mesh: it is a point to attach to, just past the end of the snout at 0.68.
    rig.mouth = &Joint(head, "Mouth", {0.0f, 0.0f, 0.72f}, {}, nullptr);
    GameObject* tail =
        &Joint(body, "Tail1", {0.0f, 0.06f, -0.66f}, {10.0f, 0.0f, 0.0f}, mesh("Tail1"));
    // Each segment hangs from the one before, so the pitches add up to 10, 4, -2 and -8 degrees
    // and the tail curves.
    for (int i = 2; i <= 4; ++i) {
        const std::string name = "Tail" + std::to_string(i);
        // Each distance is 0.03 less than the length of the segment in front (0.45, 0.42, 0.38),
        // so neighbours overlap and the tail has no gaps.
        const float back = i == 2 ? -0.42f : i == 3 ? -0.39f : -0.35f;
        tail = &Joint(*tail, name, {0.0f, 0.0f, back}, {-6.0f, 0.0f, 0.0f}, mesh(name));
    }
    const struct {
        const char* name;
        vec3 at;
    } legs[] = {{"LegFL", {-0.26f, -0.18f, 0.45f}},
                {"LegFR", {0.26f, -0.18f, 0.45f}},
                {"LegBL", {-0.26f, -0.18f, -0.45f}},
                {"LegBR", {0.26f, -0.18f, -0.45f}}};
    // The four legs share one mesh, which is symmetrical from side to side and needs no mirrored
    // copy.
    for (const auto& leg : legs)
        Joint(body, leg.name, leg.at, {}, mesh("Leg"));
    // At rest the wings are half raised and swept back a little.
    Joint(body, "WingL", {-0.3f, 0.27f, 0.12f}, {0.0f, -12.0f, -28.0f}, mesh("WingL"));
    // Yaw and roll are the left wing's negated, the same mirroring that the clips use.
    Joint(body, "WingR", {0.3f, 0.27f, 0.12f}, {0.0f, 12.0f, 28.0f}, mesh("WingR"));
    return rig;
}

} // namespace DragonModel
