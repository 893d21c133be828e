/*
 * Switches between registered scenes: a request only records which entry comes next, and
 * ApplyPendingLoad later makes at most one switch per call. LoadScene sets pending_ directly,
 * while LoadSceneAsync queues a load whose progress AdvanceLoads raises to 0.9, the point from
 * which it may be activated. Requests hold pointers into entries_, which a growing vector moves,
 * so scenes have to be registered before a load is asked for.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>

namespace engine {

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() {
    // Explicit, because members are destroyed in reverse order, which would free persistent_
    // first; this way the scene's destroy callbacks can still reach persistent objects.
    active_->DestroyAll();
    persistent_->DestroyAll();
}

void SceneManager::Register(std::string name, int buildIndex, Builder build, float loadSeconds) {
    entries_.push_back({std::move(name), buildIndex, std::move(build), loadSeconds});
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return Find(name) != nullptr;
}

const SceneManager::Entry* SceneManager::Find(std::string_view name) const {
    // The first entry registered wins when a name is used twice.
    for (const Entry& entry : entries_)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

const SceneManager::Entry* SceneManager::Find(int buildIndex) const {
    for (const Entry& entry : entries_)
        if (entry.buildIndex == buildIndex)
            return &entry;
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject* root) {
    assert(root && !root->parent() && "only root objects can outlive their scene");
    if (root->scene() == persistent_.get())
        return;
    std::unique_ptr<GameObject> moved = root->Detach();
    persistent_->AdoptRoot(std::move(moved));
}

void SceneManager::LoadScene(std::string_view name) {
    // A later request replaces an earlier one before the switch; an unknown name leaves the
    // earlier one pending.
    if (const Entry* entry = Find(name))
        pending_ = entry;
    else
        log::Error("scenes", "no scene named \"{}\" to load", name);
}

void SceneManager::LoadScene(int buildIndex) {
    if (const Entry* entry = Find(buildIndex))
        pending_ = entry;
    else
        log::Error("scenes", "no scene with build index {} to load", buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::StartBackground(const Entry* entry) {
    // A scene already loading in the background is one load, whoever asks for it again.
    for (const Background& load : background_)
        if (load.entry == entry)
            return load.operation;
    auto operation = std::make_shared<AsyncOperation>();
    background_.push_back({entry, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (const Entry* entry = Find(name))
        return StartBackground(entry);
    log::Error("scenes", "no scene named \"{}\" to load", name);
    return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (const Entry* entry = Find(buildIndex))
        return StartBackground(entry);
    log::Error("scenes", "no scene with build index {} to load", buildIndex);
    return nullptr;
}

void SceneManager::AdvanceLoads(float seconds) {
    for (Background& load : background_) {
        // With loadSeconds 0.5 and a frame of 0.1 s the step is 0.18, so about five frames reach
        // 0.9; zero or less gets there in one.
        float step =
            load.entry->loadSeconds > 0.0f ? 0.9f * seconds / load.entry->loadSeconds : 0.9f;
        load.operation->progress = std::min(0.9f, load.operation->progress + step);
    }
}

void SceneManager::ApplyPendingLoad() {
    // Cleared before Activate runs, so a LoadScene made by a builder or callback is kept for the
    // next call. A direct request also skips the loop, leaving background loads queued.
    const Entry* next = std::exchange(pending_, nullptr);
    for (auto it = background_.begin(); !next && it != background_.end(); ++it) {
        if (it->operation->progress >= 0.9f && it->operation->allowSceneActivation) {
            next = it->entry;
            // Marked before the erase invalidates the iterator; next points into entries_ and
            // stays valid.
            it->operation->progress = 1.0f;
            it->operation->isDone = true;
            background_.erase(it);
            break;
        }
    }
    if (next)
        Activate(*next);
}

void SceneManager::Activate(const Entry& entry) {
    // The old objects go while activeScene() still returns their scene; the builder and the
    // callback already see the new one.
    active_->DestroyAll();
    active_ = std::make_unique<Scene>(entry.name, entry.buildIndex);
    log::Info("scenes", "scene \"{}\" (build index {}) is active", entry.name, entry.buildIndex);
    if (entry.build)
        entry.build(*active_);
    if (onActiveSceneChanged)
        onActiveSceneChanged(*active_);
}

} // namespace engine
