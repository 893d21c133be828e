/*
 * Queues the service's answers and hands them to handlers found by operation name. Post only
 * stores; Deliver, called from the main loop, runs the handlers. The mailbox is shared by the
 * whole program and has no lock, so all calls belong on one thread.
 */
#include "publisher/PublisherMessages.h"

#include "engine/core/Log.h"

#include <map>
#include <utility>

namespace {

struct Message {
    std::string operation;
    std::string text;
};

struct Mailbox {
    std::vector<Message> waiting;
    // The transparent comparison lets ClearHandler search with a string_view without building a
    // string.
    std::map<std::string, PublisherMessages::Handler, std::less<>> handlers;
};

Mailbox& TheMailbox() {
    static Mailbox mailbox;
    return mailbox;
}

} // namespace

void PublisherMessages::Post(std::string operation, std::string text) {
    TheMailbox().waiting.push_back({std::move(operation), std::move(text)});
}

void PublisherMessages::Deliver() {
    Mailbox& mailbox = TheMailbox();
    // Takes the whole queue out first. A handler that posts then appends to a fresh list, not to
    // the one being walked.
    std::vector<Message> now = std::exchange(mailbox.waiting, {});
    for (const Message& message : now) {
        auto handler = mailbox.handlers.find(message.operation);
        if (handler == mailbox.handlers.end()) {
            engine::log::Info("publisher", "answer {}(\"{}\") has no receiver in this scene",
                              message.operation, message.text);
            continue;
        }
        // A copy: the handler may replace itself while it runs.
        Handler call = handler->second;
        call(message.text);
    }
}

// One handler for each operation: a later one replaces the earlier.
void PublisherMessages::SetHandler(std::string operation, Handler handler) {
    TheMailbox().handlers[std::move(operation)] = std::move(handler);
}

void PublisherMessages::ClearHandler(std::string_view operation) {
    auto& handlers = TheMailbox().handlers;
    if (auto found = handlers.find(operation); found != handlers.end())
        handlers.erase(found);
}

std::size_t PublisherMessages::pendingCount() {
    return TheMailbox().waiting.size();
}

void PublisherMessages::Reset() {
    TheMailbox().waiting.clear();
    TheMailbox().handlers.clear();
}
