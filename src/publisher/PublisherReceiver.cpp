/*
 * Connects queued answers to the completion of the video last asked for. Awake registers the
 * handlers, Update advances the service and delivers its answers, and either answer ends in
 * Complete. The pending completion and the live pointer are statics, so a completion outlasts the
 * receiver of one scene and can be answered through the next.
 */
#include "publisher/PublisherReceiver.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "publisher/PublisherBridge.h"
#include "publisher/PublisherMessages.h"

#include <utility>

namespace {

PublisherReceiver*& Live() {
    static PublisherReceiver* live = nullptr;
    return live;
}

PublisherCompletion& Pending() {
    static PublisherCompletion pending;
    return pending;
}

// Clears the pending completion before calling it, so that a completion asking for another
// video hands in a new one that survives.
void Complete(bool watched) {
    PublisherCompletion completion = std::exchange(Pending(), nullptr);
    if (completion)
        completion(watched);
}

} // namespace

PublisherReceiver* PublisherReceiver::Instance() {
    return Live();
}

void PublisherReceiver::SetPendingCompletion(PublisherCompletion completion) {
    Pending() = std::move(completion);
}

bool PublisherReceiver::HasPendingCompletion() {
    return static_cast<bool>(Pending());
}

void PublisherReceiver::callMsg(const std::string& text) {
    engine::log::Info("publisher", "接收成功");
    // An empty text completes nothing, and the completion stays pending.
    if (!text.empty())
        Complete(true);
}

void PublisherReceiver::callFail(const std::string& text) {
    engine::log::Info("publisher", "err：{}", text);
    Complete(false);
}

// The newest receiver takes over both the live pointer and the handlers.
void PublisherReceiver::Awake() {
    Live() = this;
    PublisherMessages::SetHandler("callMsg", [this](const std::string& text) { callMsg(text); });
    PublisherMessages::SetHandler("callFail", [this](const std::string& text) { callFail(text); });
}

void PublisherReceiver::Update() {
    // The service goes first, so an answer it posts now is delivered in this same frame.
    PublisherBridge::Update(engine::Time::unscaledDeltaTime());
    PublisherMessages::Deliver();
}

void PublisherReceiver::OnDestroy() {
    // A receiver already replaced must not remove its successor's handlers.
    if (Live() != this)
        return;
    Live() = nullptr;
    PublisherMessages::ClearHandler("callMsg");
    PublisherMessages::ClearHandler("callFail");
}
