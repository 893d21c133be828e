/*
 * Keeps the one store behind a function-local pointer that Store fills when empty; Reset destroys
 * it, dropping unflushed values and ending references from Store.
 */
#include "engine/core/Preferences.h"

#include "engine/core/Paths.h"

#include <memory>

namespace engine {
namespace {
std::unique_ptr<PreferenceStore>& Open() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
} // namespace

PreferenceStore& Preferences::Store() {
    if (!Open())
        Open() = std::make_unique<PreferenceStore>(Paths::PreferenceFile());
    return *Open();
}

void Preferences::Reset() {
    Open().reset();
}

} // namespace engine
