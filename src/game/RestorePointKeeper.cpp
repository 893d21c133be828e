#include "game/RestorePointKeeper.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"
#include "game/RestoreFlow.h"
#include "game/RestorePicture.h"
#include "generation/LoadChunks.h"
#include "persistence/Serialization.h"
#include "persistence/WorldRestore.h"
#include "world/World.h"

#include <chrono>
#include <span>
#include <utility>

namespace {
constexpr const char* startReason = "the world scene started";
}

void RestorePointKeeper::Start() {
    if (!world)
        return;
    RestorePoints(engine::Paths::DataFolder(), world->worldName).RemoveUnfinished();
    editsAtLastPoint_ = world->userEdits;
    if (RestoreFlow::TakeRestored()) {
        engine::log::Info("restore", "no start point: the restored world is a point already");
        return;
    }
    BeginPoint(true, startReason);
}

void RestorePointKeeper::TakeLatePicture() {
    const auto started = std::chrono::steady_clock::now();
    const RestorePoint point = *std::exchange(waitingForPicture_, std::nullopt);
    engine::Image view = RestorePicture::Capture(camera);
    if (view.empty())
        return;
    engine::log::Info(
        "restore", "the picture of the restore point {} taken in {:.1f} ms", point.id,
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started)
            .count());
    // Encoding and writing it are the worker's, like the point's other files.
    pictureWork_ = std::async(std::launch::async, [point, view = std::move(view)] {
        const auto png = engine::EncodePng(view);
        if (!engine::WriteFileAtomically(point.Picture(), std::as_bytes(std::span(png))))
            engine::log::Warning("restore", "the restore point {} keeps no picture", point.id);
    });
}

void RestorePointKeeper::Update() {
    playSinceLastPoint += engine::Time::deltaTime();
    if (waitingForPicture_ &&
        ((loadChunks && loadChunks->firstPassDone) || world->userEdits != editsAtLastPoint_))
        TakeLatePicture();
    if (due_ && !Making()) {
        due_ = false;
        BeginPoint(true, "10 minutes of play with changes");
    }
}

void RestorePointKeeper::OnWorldSaved() {
    ++saves_;
    // The point starts a frame later, so the save and the picture never share a frame.
    if (world && playSinceLastPoint >= pointInterval && world->userEdits != editsAtLastPoint_)
        due_ = true;
}

void RestorePointKeeper::BeginPoint(bool skipIfUnchanged, const char* reason) {
    if (Making())
        return;
    const auto started = std::chrono::steady_clock::now();
    RestorePointRequest request =
        WorldRestore::PresentState(Serialization::SaveLocation(world->worldName), world->worldName);
    request.skipIfUnchanged = skipIfUnchanged;
    // The start point's picture comes later, once there is land to see.
    if (reason != std::string_view(startReason))
        request.picture = RestorePicture::Capture(camera);
    playSinceLastPoint = 0.0f;
    editsAtLastPoint_ = world->userEdits;
    savesAtRequest_ = saves_;
    gatherMilliseconds_ =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    work_ = std::async(std::launch::async,
                       [request = std::move(request), data = engine::Paths::DataFolder()] {
                           RestorePoints points(data, request.worldName);
                           return points.Make(request);
                       });
    StartRoutine(AwaitPoint(reason));
}

engine::Routine RestorePointKeeper::AwaitPoint(std::string reason) {
    while (work_.valid() && work_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        co_await engine::NextFrame{};
    if (work_.valid())
        Finish(work_.get(), reason);
}

void RestorePointKeeper::Finish(RestorePoints::Made made, const std::string& reason) {
    if (made.unchanged) {
        engine::log::Info("restore", "no restore point ({}): nothing changed since the last one",
                          reason);
        return;
    }
    if (!made.point) {
        engine::log::Error("restore", "no restore point ({}): {}", reason, made.error);
        return;
    }
    if (saves_ != savesAtRequest_) {
        // Its files may come from two different saves.
        RestorePoints(engine::Paths::DataFolder(), world->worldName).Remove(*made.point);
        engine::log::Info("restore", "a save came while the point was made; making it again");
        due_ = true;
        return;
    }
    const bool picture = std::filesystem::exists(made.point->Picture());
    if (!picture && reason == std::string_view(startReason) && engine::Renderer::Active())
        waitingForPicture_ = made.point;
    engine::log::Info("restore",
                      "made the restore point {} ({}): {} files, {} shared with the point "
                      "before, {} copied, {}; {:.1f} ms on the main thread",
                      made.point->id, reason, made.point->fileCount, made.linked, made.copied,
                      picture ? "with a picture" : "no picture", gatherMilliseconds_);
}

void RestorePointKeeper::OnDestroy() {
    // Leaving the scene (or quitting) while a worker copies: wait for it, so no thread outlives
    // the scene and the point is judged like any other.
    if (work_.valid())
        Finish(work_.get(), "made as the scene ended");
    if (pictureWork_.valid())
        pictureWork_.wait();
}
