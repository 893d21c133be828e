#pragma once

#include "engine/core/Component.h"
#include "persistence/RestorePoints.h"

#include <array>
#include <cstdint>
#include <future>
#include <optional>
#include <string>

namespace engine {
class Camera;
}
class LoadChunks;
class World;

// Makes the world scene's restore points: one when the scene starts (before the first edit, of
// the world as saved), and one after the first save that follows every 10 minutes of play in
// which something was changed. The game's logic stays on the main thread: it gathers what a
// point holds (the list of saved files, the position, a picture) in one frame, a worker copies
// the files that are already complete on disk, and the result is read in a later frame. A
// point that a save overlapped (files from two saves) is thrown away and made again.
class RestorePointKeeper : public engine::Component {
public:
    static constexpr float pointInterval = 600.0f;

    World* world = nullptr;
    engine::Camera* camera = nullptr; // the player's view, for the picture
    // The start point's files are those of the scene's first frame, but its picture waits for
    // the land around the player (streaming's first sweep) or the first edit, if sooner.
    LoadChunks* loadChunks = nullptr;
    float playSinceLastPoint = 0.0f;

    // Told by the game manager after each of its saves.
    void OnWorldSaved();
    // A point (or a late picture) is being made; the next one waits.
    bool Making() const { return making_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BeginPoint(bool skipIfUnchanged, const char* reason);
    engine::Routine MakePoint(RestorePointRequest request, bool picture, std::string reason);
    engine::Routine TakeLatePicture();
    static engine::Routine WaitForPicture();
    void Finish(RestorePoints::Made made, const std::string& reason);

    std::future<RestorePoints::Made> work_;
    std::future<void> pictureWork_;
    std::uint64_t editsAtLastPoint_ = 0;
    int saves_ = 0;
    int savesAtRequest_ = 0;
    bool due_ = false;
    std::optional<RestorePoint> waitingForPicture_;
    bool making_ = false;
    // What the point cost the main thread in the frame that started it and the one after.
    std::array<float, 2> mainThreadMilliseconds_{};
};
