/*
 * Takes a world back to a restore point by keeping its present state as an undo point and leaving
 * the file work to WorldSwap. The Outcome carries the result along: SwapIn sets the undo point,
 * then the journal, which Run hands to WorldSwap::Complete. A step that fails leaves its message
 * in the error, and the later steps do not run.
 */
#include "persistence/WorldRestore.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include <chrono>

namespace WorldRestore {

Outcome SwapIn(RestorePoints& points, const RestorePoint& target,
               const RestorePointRequest& present) {
    Outcome outcome;
    RestorePointRequest before = present;
    // The undo needs a point of the present even if nothing changed; without one the restore stops
    // below.
    before.skipIfUnchanged = false;
    RestorePoints::Made made = points.Make(before, target.id);
    if (!made.point) {
        outcome.error = "cannot keep the present state first: " + made.error;
        return outcome;
    }
    outcome.undoPoint = made.point;
    // A failure here still returns the undo point, but no journal.
    if (!WorldSwap::Apply(target, present.worldFolder, present.worldName, outcome.error))
        return outcome;
    outcome.journal = WorldSwap::Journal{present.worldName, target.id, target.position};
    outcome.ok = true;
    return outcome;
}

Outcome Run(RestorePoints& points, const RestorePoint& target, const RestorePointRequest& present) {
    Outcome outcome = SwapIn(points, target, present);
    // The journal is set whenever ok is, so it can be dereferenced. By now the files are already
    // swapped.
    if (outcome.ok && !WorldSwap::Complete(present.worldFolder, *outcome.journal)) {
        outcome.ok = false;
        outcome.error = "the restored position could not be saved";
    }
    if (outcome.ok)
        engine::log::Info("restore", "world \"{}\" restored to the point {}; undo with {}",
                          present.worldName, target.id, outcome.undoPoint->id);
    return outcome;
}

glm::vec3 StoredPosition(const std::string& worldName) {
    const std::string key = "Player" + worldName;
    // Unlike Serialization::GetPlayerPos, this returns stored numbers without testing whether they
    // are reachable.
    return {engine::Preferences::GetFloat(key + "x", 0.0f),
            engine::Preferences::GetFloat(key + "y", 100.0f),
            engine::Preferences::GetFloat(key + "z", 10.0f)};
}

RestorePointRequest PresentState(const std::filesystem::path& worldFolder,
                                 const std::string& worldName) {
    RestorePointRequest request;
    request.worldFolder = worldFolder;
    request.worldName = worldName;
    request.position = StoredPosition(worldName);
    request.time = Now();
    return request;
}

std::int64_t Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace WorldRestore
