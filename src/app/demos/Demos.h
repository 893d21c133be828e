#pragma once

#include "engine/core/SceneManager.h"

#include <string>
#include <string_view>
#include <vector>

// Small scenes that show one engine subsystem each, run with `hatchling --demo NAME`.
namespace app::demos {

struct Demo {
    std::string name;
    std::string description;
    engine::SceneManager::Builder build;
};

// Demos register themselves from their own files at start-up.
bool Register(Demo demo);
const Demo* Find(std::string_view name);
std::vector<std::string> Names();

// Words given after the options (`hatchling --demo render tint`), for demos that take any.
void SetArguments(std::vector<std::string> words);
const std::vector<std::string>& Arguments();

} // namespace app::demos
