#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() {
    DestroyAll();
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : roots_)
        if (root->name() == name)
            return root.get();
    return nullptr;
}

void Scene::DestroyAll() {
    // Callbacks run on everything before anything is freed, so OnDestroy can still look around.
    for (std::size_t i = 0; i < roots_.size(); ++i)
        roots_[i]->TeardownTree();
    std::vector<std::unique_ptr<GameObject>> doomed = std::move(roots_);
    roots_.clear();
    doomed.clear();
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root) {
    root->parent_ = nullptr;
    root->transform().MarkChanged();
    root->SetSceneRecursively(this);
    roots_.push_back(std::move(root));
}

} // namespace engine
