#pragma once

#include "engine/core/Component.h"
#include "publisher/PublisherCommand.h"

#include <string>

// The scene component through which the publisher's service answers. It holds the one pending
// video completion: a new video request replaces an unanswered one.
class PublisherReceiver : public engine::Component {
public:
    static PublisherReceiver* Instance();
    // Where the completion goes before the video command leaves; works without a receiver in the
    // scene too, in which case it waits for one.
    static void SetPendingCompletion(PublisherCompletion completion);
    static bool HasPendingCompletion();

    void callMsg(const std::string& text);
    void callFail(const std::string& text);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
