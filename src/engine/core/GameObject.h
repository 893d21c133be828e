#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class GameObject;
void Destroy(GameObject* object);
void DestroyImmediate(GameObject* object);

// A node of the scene: a name, a tag, a layer, an active flag, a transform, components and
// ordered children. Objects are owned by their parent (or, at the root, by their scene); code
// that must outlive an object holds a Weak<GameObject>.
class GameObject final : public Object {
public:
    // Creates an object at the root of the active scene, or under parent.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    static GameObject* Create(std::string name, Scene& scene);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Sets the layer of this object and all its descendants.
    void SetLayerRecursively(int layer);

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    bool destroyPending() const { return destroyPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // The first descendant (depth first) with this name, or null.
    GameObject* FindChild(std::string_view name) const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* found = dynamic_cast<T*>(component.get()); found && !component->removed())
                return found;
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->removed())
                found.push_back(typed);
        return found;
    }

    // This object first, then each ancestor up to the root.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->parent_)
            if (T* found = object->GetComponent<T>())
                return found;
        return nullptr;
    }

    // This object first, then its descendants depth first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* found = GetComponent<T>())
            return found;
        for (const auto& child : children_)
            if (T* found = child->GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class SceneManager;
    friend void Destroy(GameObject*);
    friend void DestroyImmediate(GameObject*);

    GameObject(std::string name, Scene* scene, GameObject* parent);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void MarkDestroyPending();
    void RemoveComponent(Component* component);
    void TeardownTree();
    void SetSceneRecursively(Scene* scene);
    std::unique_ptr<GameObject> Detach();
    void AdoptChild(std::unique_ptr<GameObject> child, int index);
    int SiblingIndex() const;
    void MoveToSiblingIndex(int index);
    std::vector<std::unique_ptr<GameObject>>& SiblingList() const;

    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (const auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->removed())
                found.push_back(typed);
        for (const auto& child : children_)
            child->CollectInChildren(found, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Transform transform_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

// Destroys the object (with its children) at the end of the current frame.
void Destroy(GameObject* object);
// Removes one component at the end of the current frame.
void Destroy(Component* component);
// Destroys at once; for code that must not wait for the frame to end (rendering an icon).
void DestroyImmediate(GameObject* object);

} // namespace engine
