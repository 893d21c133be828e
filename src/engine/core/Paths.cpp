/*
 * Works out the data and preference paths afresh on every call and makes the folder before handing
 * it back. A root given to SetRoot comes first, then HATCHLING_DATA_DIR, then the XDG variable,
 * then a folder under the user's home. Only the set root and the folders that last failed are
 * remembered between calls.
 */
#include "engine/core/Paths.h"

#include "engine/core/FileFaults.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kAppFolder = "hatchling-hills";

std::optional<std::filesystem::path>& Root() {
    static std::optional<std::filesystem::path> root;
    return root;
}

// An empty variable counts as unset. With XDG_DATA_HOME=/d the result is /d/hatchling-hills; with
// it unset and HOME=/home/a it is /home/a/.local/share/hatchling-hills. Without HOME the system's
// temporary folder stands in for it.
std::filesystem::path FromEnvironment(const char* variable, const char* homeFallback) {
    if (const char* value = std::getenv(variable); value && *value)
        return std::filesystem::path(value) / kAppFolder;
    const char* home = std::getenv("HOME");
    std::filesystem::path base =
        home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / homeFallback / kAppFolder;
}

// Asked for at every save: a folder that cannot be made is said once, until it can be.
std::filesystem::path Ensure(const std::filesystem::path& folder) {
    static std::mutex mutex;
    static std::set<std::filesystem::path> failing;
    std::string error;
    const bool made = files::MakeFolders(folder, error);
    // Taken after the disk work, since it guards only the set.
    std::lock_guard lock(mutex);
    if (!made && failing.insert(folder).second)
        log::Error("paths", "cannot create folder {} ({}); nothing can be saved there until it can",
                   folder.string(), error);
    else if (made)
        failing.erase(folder);
    // Returned even when it could not be made, so the caller's own write reports the failure.
    return folder;
}

std::optional<std::filesystem::path> EffectiveRoot() {
    if (Root())
        return Root();
    if (const char* value = std::getenv("HATCHLING_DATA_DIR"); value && *value)
        return std::filesystem::path(value);
    return std::nullopt;
}

} // namespace

void Paths::SetRoot(const std::filesystem::path& root) {
    Root() = root;
}

void Paths::ResetToDefaults() {
    Root().reset();
}

std::filesystem::path Paths::DataFolder() {
    if (auto root = EffectiveRoot())
        return Ensure(*root / "data");
    return Ensure(FromEnvironment("XDG_DATA_HOME", ".local/share"));
}

std::filesystem::path Paths::PreferenceFile() {
    if (auto root = EffectiveRoot())
        return Ensure(*root / "config") / "preferences.txt";
    return Ensure(FromEnvironment("XDG_CONFIG_HOME", ".config")) / "preferences.txt";
}

} // namespace engine
