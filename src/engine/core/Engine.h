#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;

// The frame loop. Each Frame runs, in this order: input poll (device hooks, then Input::Poll);
// fixed steps of fixedDeltaTime for the elapsed time (FixedUpdate, then the physics step); Update;
// routines waiting a frame, seconds or a condition; LateUpdate; render; routines waiting for the
// end of the frame; deferred destruction; a pending scene switch. Components added during a frame
// start in the next one.
struct EngineSettings {
    float fixedDeltaTime = 0.02f;
    // Longest frame the game is told about; a stall does not become a burst of physics.
    float maximumDeltaTime = 1.0f / 3.0f;
};

class Engine {
public:
    using Settings = EngineSettings;
    enum class Hook { PollInput, AfterFixedUpdate, Render };

    Engine() : Engine(EngineSettings{}) {}
    explicit Engine(Settings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    void Frame(float unscaledSeconds);

    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return *scenes_; }
    void AddHook(Hook hook, std::function<void()> action);

    // Asks every live component's OnApplicationQuit, then marks the loop to end.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    std::size_t componentCount() const { return liveComponents_; }

private:
    friend class GameObject;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);

    void Register(Component* component);
    void Unregister(Component* component);
    void QueueStart(Component* component);
    // A component not yet started became active: the next start pass has work.
    void NoteActivated() { startsWaiting_ = true; }
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);

    void RunStarts();
    void RunFixedSteps(float scaledSeconds);
    template <typename Call>
    void ForEachActive(Call call);
    void RunHooks(Hook hook);
    void DestroyQueued();
    void CompactRegistry();

    Settings settings_;
    Scheduler scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<Component*> components_;
    std::size_t liveComponents_ = 0;
    std::vector<Weak<Component>> pendingStart_;
    // Most of the waiting components sit on inactive objects (hidden screens) for a long time;
    // until one is queued or activated, a start pass would only look at them again.
    bool startsWaiting_ = false;
    std::vector<Weak<GameObject>> destroyObjects_;
    std::vector<Weak<Component>> destroyComponents_;
    std::vector<std::pair<Hook, std::function<void()>>> hooks_;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

} // namespace engine
