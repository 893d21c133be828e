/*
 * Carries a restore request from one scene to the next and performs it. Ask stores the request,
 * Take hands it over once, and Perform runs the file work on a worker while the routine yields
 * frame by frame. The results are left in two flags that the next world scene reads through
 * TakeRestored and TakeFailed.
 */
#include "game/RestoreFlow.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "persistence/Serialization.h"
#include "persistence/WorldRestore.h"

#include <chrono>
#include <future>
#include <utility>

namespace RestoreFlow {
namespace {

// A function-local static, so the request belongs to no scene and survives the change between two
// of them. The two flags below work the same way.
std::optional<Request>& Pending() {
    static std::optional<Request> pending;
    return pending;
}

bool& Restored() {
    static bool restored = false;
    return restored;
}

bool& Failed() {
    static bool failed = false;
    return failed;
}

} // namespace

void Ask(Request request) {
    // A second request before Take replaces the first; there is no queue.
    Pending() = std::move(request);
}

std::optional<Request> Take() {
    // Empties the slot as it reads it, so one request cannot be performed twice.
    return std::exchange(Pending(), std::nullopt);
}

bool Waiting() {
    return Pending().has_value();
}

engine::Routine Perform(Request request) {
    engine::log::Info("restore", "restoring the world \"{}\" to the point {}", request.worldName,
                      request.point.id);
    RestorePointRequest present = WorldRestore::PresentState(
        Serialization::SaveLocation(request.worldName), request.worldName);
    // Must come before the worker starts, because the lambda takes its own copy of `present`.
    present.picture = std::move(request.picture);
    auto work = std::async(std::launch::async,
                           [present, target = request.point, data = engine::Paths::DataFolder()] {
                               RestorePoints points(data, present.worldName);
                               return WorldRestore::SwapIn(points, target, present);
                           });
    // A wait of zero only polls, so the main thread keeps drawing frames until the worker is done.
    while (work.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        co_await engine::NextFrame{};
    WorldRestore::Outcome outcome = work.get();
    if (!outcome.ok) {
        engine::log::Error("restore", "the world was not restored: {}", outcome.error);
        Failed() = true;
        co_return;
    }
    // The files are already swapped here. If only this last step fails, the restore still counts
    // as done and NoteRestored is called.
    if (!WorldSwap::Complete(present.worldFolder, *outcome.journal))
        engine::log::Error("restore", "the restored position is kept for the next start");
    NoteRestored();
    engine::log::Info("restore",
                      "restored the world \"{}\" to the point {} (player at ({:.2f}, {:.2f}, "
                      "{:.2f})); the state before is the point {}",
                      request.worldName, request.point.id, request.point.position.x,
                      request.point.position.y, request.point.position.z, outcome.undoPoint->id);
}

void NoteRestored() {
    Restored() = true;
}

bool TakeRestored() {
    return std::exchange(Restored(), false);
}

bool TakeFailed() {
    return std::exchange(Failed(), false);
}

} // namespace RestoreFlow
