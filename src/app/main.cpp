/*
 * Turns the command line into one outcome: a usage error, help or version text, the save or
 * restore tool, or the application itself. The checks run in that order and the first that applies
 * returns, so help wins when version is asked for too.
 */
#include "AppOptions.h"
#include "Application.h"
#include "RestoreTool.h"
#include "SaveTool.h"
#include "app/demos/Demos.h"
#include "engine/core/Paths.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseOptions(argc, argv, error);
    if (options && options->demo && !app::demos::Find(*options->demo)) {
        error = "no demo named \"" + *options->demo + "\"; there are:";
        for (const auto& name : app::demos::Names())
            error += " " + name;
        // Emptying the options sends an unknown demo down the same path as a failed parse:
        // message, help text, exit code 2.
        options.reset();
    }
    // Before anything is written: no log, no folder, no save.
    if (!options) {
        std::fprintf(stderr, "hatchling: %s\n%s", error.c_str(), app::HelpText().c_str());
        return 2;
    }
    if (options->showHelp) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (options->showVersion) {
        std::printf("hatchling %s\n", HH_VERSION);
        return 0;
    }
    if (!options->command.empty() && options->command.front() == "save")
        return app::RunSaveTool(options->command);
    if (!options->command.empty() && options->command.front() == "restore") {
        if (options->dataDir)
            engine::Paths::SetRoot(*options->dataDir);
        return app::RunRestoreTool(options->command);
    }
    return app::Application(std::move(*options)).Run();
}
