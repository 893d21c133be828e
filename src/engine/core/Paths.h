#pragma once

#include <filesystem>

namespace engine {

// Where the game keeps its files. By default the data folder is under XDG_DATA_HOME and the
// preference file under XDG_CONFIG_HOME; SetRoot (the --data-dir option) or the environment
// variable HATCHLING_DATA_DIR puts both under one folder, for tests and portable installs.
// Folders are created on first use.
class Paths {
public:
    static void SetRoot(const std::filesystem::path& root);
    static void ResetToDefaults();
    static std::filesystem::path DataFolder();
    static std::filesystem::path PreferenceFile();
};

} // namespace engine
