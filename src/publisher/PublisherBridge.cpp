/*
 * Passes commands from the game to the one installed service, and frame time along with them. Send
 * hands a video's completion to PublisherReceiver before the service sees the command; without a
 * service the completion simply stays pending.
 */
#include "publisher/PublisherBridge.h"

#include "engine/core/Log.h"
#include "publisher/PublisherReceiver.h"

namespace {
// Built on first use, so it is ready whichever code asks first.
std::unique_ptr<PublisherService>& TheService() {
    static std::unique_ptr<PublisherService> service;
    return service;
}
} // namespace

// If a command carried several completions, the last would win, as each replaces the one before.
void PublisherBridge::Send(PublisherCommand command) {
    // The completion is with the receiver before the command leaves, so an answer can find it.
    for (const PublisherArgument& argument : command.arguments)
        if (const auto* completion = std::get_if<PublisherCompletion>(&argument))
            PublisherReceiver::SetPendingCompletion(*completion);
    PublisherService* service = TheService().get();
    if (!service) {
        engine::log::Info("publisher", "no service; command \"{}\" goes nowhere", command.name);
        return;
    }
    service->Handle(command);
}

void PublisherBridge::SetService(std::unique_ptr<PublisherService> service) {
    // The previous service is destroyed here; null leaves none installed.
    TheService() = std::move(service);
    if (TheService())
        engine::log::Info("publisher", "publisher service: {}", TheService()->name());
}

PublisherService* PublisherBridge::service() {
    return TheService().get();
}

void PublisherBridge::Update(float seconds) {
    if (PublisherService* service = TheService().get())
        service->Update(seconds);
}
