#pragma once

#include "publisher/PublisherCommand.h"

#include <memory>
#include <string>
#include <string_view>

// The publisher's service, outside the game. It receives commands and answers by name
// ("callMsg", "callFail", "NoVideosAvailable", "ShowOkDialogFromExternalRequest") through
// PublisherMessages; answers reach the game in a later frame, never inside Send.
class PublisherService {
public:
    virtual ~PublisherService() = default;
    virtual void Handle(const PublisherCommand& command) = 0;
    // Called once a frame, for services that answer after a while.
    virtual void Update(float /*seconds*/) {}
    virtual std::string_view name() const = 0;
};

// The services a desktop build can stand in with: "interactive" shows placeholders the player
// answers, the others answer every video the same way (for tests and demos).
enum class StandInMode { Interactive, AlwaysReward, AlwaysFail, NoVideo };

bool ParseStandInMode(std::string_view text, StandInMode& mode);
// The non-interactive stand-ins.
std::unique_ptr<PublisherService> MakeAnsweringService(StandInMode mode);
// Any stand-in: Interactive gives the placeholders the player answers (InteractiveService).
std::unique_ptr<PublisherService> MakeStandInService(StandInMode mode, bool debugKeys = false);
