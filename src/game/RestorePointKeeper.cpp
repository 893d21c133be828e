/*
 * Decides when the world scene makes a restore point and carries each one through. BeginPoint
 * gathers the request on the main thread, MakePoint reads the picture and hands the copying to a
 * worker, and Finish judges the result. OnWorldSaved only sets `due_`, which Update turns into a
 * new point. `making_` lets one piece of work run at a time, and the members are touched from the
 * main thread only, as the workers get their data through their captures.
 */
#include "game/RestorePointKeeper.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"
#include "game/RestoreFlow.h"
#include "game/RestorePicture.h"
#include "game/RuMessageBox.h"
#include "generation/LoadChunks.h"
#include "persistence/Serialization.h"
#include "persistence/WorldRestore.h"
#include "world/World.h"

#include <chrono>
#include <span>
#include <utility>

namespace {

// Doubles as a marker: BeginPoint and Finish compare the reason with this text to recognise the
// start point, whose picture is taken later.
constexpr const char* startReason = "the world scene started";
constexpr std::string_view failedTitle = "时光机";
constexpr std::string_view failedText = "这次没能恢复，世界还是原来的样子。";

using Clock = std::chrono::steady_clock;

float MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<float, std::milli>(Clock::now() - start).count();
}

} // namespace

void RestorePointKeeper::Start() {
    if (!world)
        return;
    // Clears out points left unfinished before this scene makes its own, while no worker of this
    // component is running.
    RestorePoints(engine::Paths::DataFolder(), world->worldName).RemoveUnfinished();
    editsAtLastPoint_ = world->userEdits;
    if (RestoreFlow::TakeFailed())
        RuMessageBox::Show(std::string(failedTitle), std::string(failedText));
    // Reading the flag also clears it, so only the first scene after a restore goes without a
    // start point.
    if (RestoreFlow::TakeRestored()) {
        engine::log::Info("restore", "no start point: the restored world is a point already");
        return;
    }
    BeginPoint(true, startReason);
}

void RestorePointKeeper::Update() {
    playSinceLastPoint += engine::Time::deltaTime();
    // The late picture needs a start point that has none, no other work running, and either land
    // around the player or a first edit that is about to change the view.
    if (waitingForPicture_ && !Making() &&
        ((loadChunks && loadChunks->firstPassDone) || world->userEdits != editsAtLastPoint_))
        StartRoutine(TakeLatePicture());
    // `due_` stays set while something else is being made, so the point is delayed and not lost.
    if (due_ && !Making()) {
        due_ = false;
        BeginPoint(true, "10 minutes of play with changes");
    }
}

void RestorePointKeeper::OnWorldSaved() {
    // Counted for each save, even when no point is due, because Finish compares the count to
    // detect a save that overlapped the copying.
    ++saves_;
    // The point starts a frame later, so the save and the picture never share a frame.
    if (world && playSinceLastPoint >= pointInterval && world->userEdits != editsAtLastPoint_)
        due_ = true;
}

void RestorePointKeeper::BeginPoint(bool skipIfUnchanged, const char* reason) {
    if (Making())
        return;
    making_ = true;
    const auto started = Clock::now();
    RestorePointRequest request =
        WorldRestore::PresentState(Serialization::SaveLocation(world->worldName), world->worldName);
    request.skipIfUnchanged = skipIfUnchanged;
    // The interval and the edit count restart with the attempt, not with its success. After an
    // unchanged or failed point the next one again needs 600 seconds of play and a new edit.
    playSinceLastPoint = 0.0f;
    editsAtLastPoint_ = world->userEdits;
    savesAtRequest_ = saves_;
    // The start point's picture comes later, once there is land to see.
    const bool picture = reason != std::string_view(startReason) && RestorePicture::Draw(camera);
    mainThreadMilliseconds_ = {MillisecondsSince(started), 0.0f};
    StartRoutine(MakePoint(std::move(request), picture, reason));
}

engine::Routine RestorePointKeeper::MakePoint(RestorePointRequest request, bool picture,
                                              std::string reason) {
    if (picture) {
        co_await WaitForPicture();
        const auto started = Clock::now();
        request.picture = RestorePicture::Read();
        mainThreadMilliseconds_[1] = MillisecondsSince(started);
    }
    work_ = std::async(std::launch::async,
                       [request = std::move(request), data = engine::Paths::DataFolder()] {
                           RestorePoints points(data, request.worldName);
                           return points.Make(request);
                       });
    // Polled once a frame so that copying never stalls the main thread.
    while (work_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        co_await engine::NextFrame{};
    // Cleared before Finish, which may set `due_` again; the next Update can then start the new
    // point at once. The get() also leaves `work_` invalid, so OnDestroy does not finish the same
    // point twice.
    making_ = false;
    Finish(work_.get(), reason);
}

// Read a frame or more after it was drawn, so the reading does not wait for the drawing.
engine::Routine RestorePointKeeper::WaitForPicture() {
    co_await engine::NextFrame{};
    // Together with the frame above this waits at most framesToFinish frames: with 8, one and then
    // up to seven more. After that the reading goes ahead even if the drawing is not finished.
    for (int frame = 1; frame < RestorePicture::framesToFinish && !RestorePicture::Finished();
         ++frame)
        co_await engine::NextFrame{};
}

engine::Routine RestorePointKeeper::TakeLatePicture() {
    making_ = true;
    // Update has checked that a point is waiting, so the dereference holds. Emptying the slot here
    // means one attempt per point, even if the drawing fails.
    const RestorePoint point = *std::exchange(waitingForPicture_, std::nullopt);
    auto started = Clock::now();
    if (!RestorePicture::Draw(camera)) {
        making_ = false;
        co_return;
    }
    const float drawn = MillisecondsSince(started);
    co_await WaitForPicture();
    started = Clock::now();
    engine::Image view = RestorePicture::Read();
    engine::log::Info("restore",
                      "the picture of the restore point {}: drawn in {:.1f} ms, read a frame "
                      "later in {:.1f} ms",
                      point.id, drawn, MillisecondsSince(started));
    // Encoding and writing it are the worker's, like the point's other files.
    pictureWork_ = std::async(std::launch::async, [point, view = std::move(view)] {
        const auto png = engine::EncodePng(view);
        if (!engine::WriteFileAtomically(point.Picture(), std::as_bytes(std::span(png))))
            engine::log::Warning("restore", "the restore point {} keeps no picture", point.id);
    });
    while (pictureWork_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        co_await engine::NextFrame{};
    pictureWork_.get();
    making_ = false;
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
    // If `saves_` was 3 at the request and is 4 now, the point is removed and `due_` asks for
    // another. Update makes that one as an ordinary point, so its picture is drawn right away.
    if (saves_ != savesAtRequest_) {
        // Its files may come from two different saves.
        RestorePoints(engine::Paths::DataFolder(), world->worldName).Remove(*made.point);
        engine::log::Info("restore", "a save came while the point was made; making it again");
        due_ = true;
        return;
    }
    const bool picture = std::filesystem::exists(made.point->Picture());
    // Only the start point gets a late picture, and only when a renderer exists to draw it.
    if (!picture && reason == std::string_view(startReason) && engine::Renderer::Active())
        waitingForPicture_ = made.point;
    engine::log::Info("restore",
                      "made the restore point {} ({}): {} files, {} shared with the point "
                      "before, {} copied, {}; {:.1f} ms and {:.1f} ms of two frames on the main "
                      "thread",
                      made.point->id, reason, made.point->fileCount, made.linked, made.copied,
                      picture ? "with a picture" : "no picture", mainThreadMilliseconds_[0],
                      mainThreadMilliseconds_[1]);
}

void RestorePointKeeper::OnDestroy() {
    // Leaving the scene (or quitting) while a worker copies: wait for it, so no thread outlives
    // the scene and the point is judged like any other.
    if (work_.valid())
        Finish(work_.get(), "made as the scene ended");
    if (pictureWork_.valid())
        pictureWork_.wait();
}
