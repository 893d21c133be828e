/*
 * Creates a named child object, poses it relative to its parent and gives it a filter and a
 * renderer only when a mesh is passed.
 */
#include "creatures/ModelJoint.h"

#include "blocks/ModelBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace CreatureModel {

engine::GameObject& Joint(engine::GameObject& parent, const std::string& name, glm::vec3 at,
                          glm::vec3 euler, const std::shared_ptr<engine::Mesh>& mesh) {
    engine::GameObject* joint = engine::GameObject::Create(name, &parent);
    // The layer is copied at creation, so a model's root needs its layer before joints are added.
    joint->SetLayer(parent.layer());
    joint->transform().SetLocalPosition(at);
    joint->transform().SetLocalEulerAngles(euler);
    if (mesh) {
        joint->AddComponent<engine::MeshFilter>().SetMesh(mesh);
        joint->AddComponent<engine::MeshRenderer>(ModelMaterials::Painted());
    }
    return *joint;
}

} // namespace CreatureModel
