#pragma once

#include <string>
#include <vector>

namespace app {

// "restore list" prints the world's restore points, newest first and numbered from 1;
// "restore make" makes one of the world as saved; "restore apply N" brings point N back (after
// keeping the present state as a point of its own). `words` starts with "restore". The data
// folder is the one --data-dir chose. Errors go to stderr; returns the exit code.
int RunRestoreTool(const std::vector<std::string>& words);

} // namespace app
