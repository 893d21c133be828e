#pragma once

#include "engine/core/Routine.h"
#include "engine/render/Image.h"
#include "persistence/RestorePoints.h"

#include <optional>
#include <string>

// A restore chosen in the world scene, carried across the scene change: the world scene saves
// and leaves for the "Loading" scene, which does the restore (with the world scene gone, nothing
// can save over the restored files) and then loads the world again.
namespace RestoreFlow {

struct Request {
    RestorePoint point;
    std::string worldName;
    engine::Image picture; // of the present state, for the point made before the restore
};

void Ask(Request request);
// Taken by the "Loading" scene; empty when no restore waits.
std::optional<Request> Take();
bool Waiting();

// Does the restore: a point of the present state, the swap (both on a worker, the frames going
// on meanwhile), then the restored position into the preferences. A failure is logged and
// leaves the world as it was.
engine::Routine Perform(Request request);

// Set once a restore is done, so that the world scene it enters makes no start point of its
// own (the restored state is already a point); read once.
void NoteRestored();
bool TakeRestored();
// Set when a restore failed, so that the world scene it enters says so; read once.
bool TakeFailed();

} // namespace RestoreFlow
