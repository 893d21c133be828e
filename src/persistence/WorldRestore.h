#pragma once

#include "persistence/RestorePoints.h"
#include "persistence/WorldSwap.h"

#include <ctime>
#include <optional>
#include <string>

// Bringing a world back to one of its restore points, in the order that keeps every step
// undoable: a point of the present state first (so the restore itself can be undone), then the
// swap of the world's files, then the point's player position in the preferences. Only the
// world's files and its position change; unlocks, counters and settings stay as they are.
namespace WorldRestore {

struct Outcome {
    bool ok = false;
    std::string error;
    std::optional<RestorePoint> undoPoint; // the point of the state before the restore
    std::optional<WorldSwap::Journal> journal;
};

// The file work, which may run on a worker: the point of the present (never pruning the
// target), then WorldSwap::Apply. On success the caller finishes with WorldSwap::Complete on the
// main thread.
Outcome SwapIn(RestorePoints& points, const RestorePoint& target,
               const RestorePointRequest& present);
// SwapIn and Complete in one, for a caller on the main thread (the command line, tests).
Outcome Run(RestorePoints& points, const RestorePoint& target, const RestorePointRequest& present);

// The player position of a world as stored in the preferences (the player's defaults when
// none is stored).
glm::vec3 StoredPosition(const std::string& worldName);
// A request for a point of the world as it stands on disk, now.
RestorePointRequest PresentState(const std::filesystem::path& worldFolder,
                                 const std::string& worldName);
std::int64_t Now();

} // namespace WorldRestore
