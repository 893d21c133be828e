#pragma once

#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name, a build index and the root objects it owns.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // The first root object with this name, or null.
    GameObject* FindRoot(std::string_view name) const;
    // Destroys every root object at once, with their components' destroy callbacks.
    void DestroyAll();

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    void AdoptRoot(std::unique_ptr<GameObject> root);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace engine
