#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Answers of the publisher's service waiting for the main loop. A handler is registered by name
// by the component that owns the operation; an answer whose component is absent is logged.
class PublisherMessages {
public:
    using Handler = std::function<void(const std::string& text)>;

    static void Post(std::string operation, std::string text);
    // Delivers everything posted before this call; answers posted meanwhile wait for the next one.
    static void Deliver();
    static void SetHandler(std::string operation, Handler handler);
    static void ClearHandler(std::string_view operation);
    static std::size_t pendingCount();
    static void Reset();
};
