/*
 * Keeps the list of demos and the words given to them, both shared by the whole program.
 */
#include "app/demos/Demos.h"

#include <algorithm>

namespace app::demos {
namespace {

std::vector<Demo>& All() {
    // Created on first use, so demos can register from static initialisers in any order.
    static std::vector<Demo> demos;
    return demos;
}

std::vector<std::string>& Words() {
    static std::vector<std::string> words;
    return words;
}

} // namespace

bool Register(Demo demo) {
    All().push_back(std::move(demo));
    return true;
}

const Demo* Find(std::string_view name) {
    auto& demos = All();
    auto it =
        std::find_if(demos.begin(), demos.end(), [name](const Demo& d) { return d.name == name; });
    // The first of two equal names wins; a later Register may invalidate the pointer.
    return it == demos.end() ? nullptr : &*it;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& demo : All())
        names.push_back(demo.name);
    return names;
}

void SetArguments(std::vector<std::string> words) {
    Words() = std::move(words);
}

const std::vector<std::string>& Arguments() {
    return Words();
}

} // namespace app::demos
