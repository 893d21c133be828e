#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

// Runs the game's executable with the (shell-quoted) arguments; its exit status and everything it
// printed, stderr included.
inline std::pair<int, std::string> RunHatchling(const std::string& arguments) {
    std::string command = std::string("'") + HH_HATCHLING + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, read);
    int status = pclose(pipe);
    return {WEXITSTATUS(status), output};
}
