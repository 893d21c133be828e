#pragma once

#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A background load: its progress climbs to 0.9 while the scene "loads"; activation waits there
// until allowSceneActivation is set, then the scene replaces the active one and isDone turns true.
struct AsyncOperation {
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
};

// Scenes are registered by name and build index with a builder that creates their objects.
// A load replaces the active scene at the end of the frame; objects moved to the persistent scene
// (DontDestroyOnLoad) survive it.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    // loadSeconds is how long a background load of this scene takes to reach 0.9.
    void Register(std::string name, int buildIndex, Builder build, float loadSeconds = 0.5f);
    bool IsRegistered(std::string_view name) const;

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    void DontDestroyOnLoad(class GameObject* root);

    // Unknown names and indices are logged and ignored.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // Called by the frame loop: advances background loads, and at the end of the frame switches.
    void AdvanceLoads(float seconds);
    void ApplyPendingLoad();

    // Told the name of each scene as it becomes active.
    std::function<void(const Scene&)> onActiveSceneChanged;

private:
    struct Entry {
        std::string name;
        int buildIndex;
        Builder build;
        float loadSeconds;
    };
    struct Background {
        const Entry* entry;
        std::shared_ptr<AsyncOperation> operation;
    };

    const Entry* Find(std::string_view name) const;
    const Entry* Find(int buildIndex) const;
    std::shared_ptr<AsyncOperation> StartBackground(const Entry* entry);
    void Activate(const Entry& entry);

    std::vector<Entry> entries_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    const Entry* pending_ = nullptr;
    std::vector<Background> background_;
};

} // namespace engine
