#pragma once

#include <string>
#include <vector>

namespace app {

// "save dump FILE" prints a save file's object graph as JSON; "save pack JSON FILE" writes the
// graph of such a JSON as a save file. `words` starts with "save". Errors go to stderr; returns
// the exit code.
int RunSaveTool(const std::vector<std::string>& words);

} // namespace app
