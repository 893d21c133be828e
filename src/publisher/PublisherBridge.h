#pragma once

#include "publisher/PublisherCommand.h"
#include "publisher/PublisherService.h"

#include <memory>
#include <string_view>
#include <utility>

// The one way the game reaches the publisher's service.
class PublisherBridge {
public:
    template <typename... Arguments>
    static void Send(std::string_view command, Arguments&&... arguments) {
        PublisherCommand sent{std::string(command), {}};
        (sent.arguments.emplace_back(ToArgument(std::forward<Arguments>(arguments))), ...);
        Send(std::move(sent));
    }
    static void Send(PublisherCommand command);

    // The service in use; without one, commands are logged and videos never answer.
    static void SetService(std::unique_ptr<PublisherService> service);
    static PublisherService* service();
    // Advances a service that answers over time; called once a frame.
    static void Update(float seconds);

private:
    static PublisherArgument ToArgument(const char* text) { return std::string(text); }
    static PublisherArgument ToArgument(std::string text) { return text; }
    static PublisherArgument ToArgument(std::string_view text) { return std::string(text); }
    static PublisherArgument ToArgument(int flag) { return flag; }
    static PublisherArgument ToArgument(PublisherCompletion completion) { return completion; }
};
