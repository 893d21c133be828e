/*
 * Builds and changes the tree of scene objects. Each object sits in one owning list, its parent's
 * children or its scene's roots, and moving or destroying it starts by taking it out of that list.
 * Active state flows from parent to child and on to the components. Destruction is either queued
 * with the engine or done at once, where teardown callbacks run over the whole subtree before
 * memory is freed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

namespace engine {

// transform_ is declared before scene_ and parent_, so it is constructed before them; its
// constructor must not read either through the object.
GameObject::GameObject(std::string name, Scene* scene, GameObject* parent)
    : name_(std::move(name)), transform_(*this), scene_(scene), parent_(parent) {}

GameObject::~GameObject() {
    // Children go before components, so a child never sees its parent half torn down.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    if (parent) {
        auto object =
            std::unique_ptr<GameObject>(new GameObject(std::move(name), parent->scene_, parent));
        GameObject* created = object.get();
        parent->AdoptChild(std::move(object), static_cast<int>(parent->children_.size()));
        // A new object starts out marked active, which is wrong under an inactive parent. The
        // refresh needs the parent link and corrects it.
        created->RefreshActiveInHierarchy();
        return created;
    }
    return Create(std::move(name), Engine::Current().scenes().activeScene());
}

GameObject* GameObject::Create(std::string name, Scene& scene) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene, nullptr));
    GameObject* created = object.get();
    scene.AdoptRoot(std::move(object));
    return created;
}

// Valid layers are 0 to 31. The assert is gone in builds with NDEBUG, so callers must keep to the
// range themselves.
void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (const auto& child : children_)
        child->SetLayerRecursively(layer);
}

// Changes only the object's own flag. Under an inactive parent, SetActive(true) is remembered but
// activeInHierarchy stays false until the parent becomes active.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// Goes from the top down, because a child reads its parent's activeInHierarchy_, which must
// already be up to date.
void GameObject::RefreshActiveInHierarchy() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Callbacks may add components or children; indices stay valid where iterators would not.
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->RefreshActive();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshActiveInHierarchy();
}

// Searches the whole subtree of one child before its next sibling, so a deep match under the first
// child wins over a direct second child. The object itself is not tested.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name)
            return child.get();
        if (GameObject* found = child->FindChild(name))
            return found;
    }
    return nullptr;
}

// The owner is set and the component is in the list before the engine and RefreshActive see it, so
// code they run can already reach the object and find the component on it.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* added = component.get();
    added->owner_ = this;
    components_.push_back(std::move(component));
    Engine& engine = Engine::Current();
    engine.Register(added);
    added->RefreshActive();
    engine.QueueStart(added);
}

void GameObject::RemoveComponent(Component* component) {
    // Teardown runs while the object still owns the component. The search comes afterwards, since
    // callbacks could shift positions in the list.
    component->Teardown();
    auto found = std::find_if(components_.begin(), components_.end(),
                              [component](const auto& owned) { return owned.get() == component; });
    if (found != components_.end())
        components_.erase(found);
}

void GameObject::TeardownTree() {
    // Set before the callbacks, so a Destroy call on this object from one of them returns early
    // and queues nothing. Components here are torn down before those of the children.
    destroyPending_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->Teardown();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->TeardownTree();
}

void GameObject::MarkDestroyPending() {
    destroyPending_ = true;
}

void GameObject::SetSceneRecursively(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_)
        child->SetSceneRecursively(scene);
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

std::unique_ptr<GameObject> GameObject::Detach() {
    auto& siblings = SiblingList();
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [this](const auto& sibling) { return sibling.get() == this; });
    assert(found != siblings.end());
    // Ownership is moved out before the erase; erasing the slot while it still owned the object
    // would delete it. The caller must keep the result, or the object dies with it.
    std::unique_ptr<GameObject> self = std::move(*found);
    siblings.erase(found);
    parent_ = nullptr;
    transform().MarkChanged();
    return self;
}

// The index is clamped, so one past the end appends. Active state is not refreshed here; Create
// does that itself after adopting.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->transform().MarkChanged();
    child->SetSceneRecursively(scene_);
    auto at = std::clamp(index, 0, static_cast<int>(children_.size()));
    children_.insert(children_.begin() + at, std::move(child));
}

int GameObject::SiblingIndex() const {
    const auto& siblings = SiblingList();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void GameObject::MoveToSiblingIndex(int index) {
    auto& siblings = SiblingList();
    int from = SiblingIndex();
    // The target is the position after removal. With A, B, C, D, moving A to 2 first leaves B, C,
    // D and then gives B, C, A, D. Even the last index is valid, as it then equals the shortened
    // size.
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < 0 || from == to)
        return;
    std::unique_ptr<GameObject> self = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

// The pending mark makes a second call for the same object do nothing, so it is queued once.
void Destroy(GameObject* object) {
    if (!object || object->destroyPending())
        return;
    object->MarkDestroyPending();
    Engine::Current().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (component && !component->removed())
        Engine::Current().QueueDestroy(component);
}

void DestroyImmediate(GameObject* object) {
    if (!object)
        return;
    object->TeardownTree();
    // Teardown callbacks may have moved the object; detach it from wherever it is now.
    std::unique_ptr<GameObject> owned = object->Detach();
    owned.reset();
}

} // namespace engine
