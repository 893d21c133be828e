/*
 * Finds the first string among a command's arguments, passing over flags and completions.
 */
#include "publisher/PublisherCommand.h"

std::string PublisherCommand::FirstText() const {
    for (const PublisherArgument& argument : arguments)
        if (const std::string* text = std::get_if<std::string>(&argument))
            return *text;
    return {};
}
