#include "engine/core/Log.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("hatchling %s\n", HH_VERSION);
            return 0;
        }
    }
    engine::log::Info("app", "Hatchling Hills {}", HH_VERSION);
    return 0;
}
