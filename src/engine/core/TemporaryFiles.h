#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Temporary files are named after the file they will replace, the writing process and a count:
// "NAME.PID-N.tmp", so two writers never share one.
std::string TemporaryName(const std::filesystem::path& target);

// Removes, from the folder itself (not below it), the temporary files that writers which are no
// longer running left behind: names of the form above whose process is gone, and the fixed
// "NAME.tmp" of earlier versions. Links are removed as links; folders are never touched.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

} // namespace engine
