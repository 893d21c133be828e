#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

// One command for the publisher's service: the operation name and its arguments in order
// (strings, integer flags, and for a video the completion handler).
using PublisherCompletion = std::function<void(bool watched)>;
using PublisherArgument = std::variant<std::string, int, PublisherCompletion>;

struct PublisherCommand {
    std::string name;
    std::vector<PublisherArgument> arguments;

    // The first string argument (a slot or a video tag), or empty.
    std::string FirstText() const;
};
