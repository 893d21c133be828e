/*
 * Answers video commands with fixed messages chosen by a mode, and draws nothing. Handle only
 * queues the answers in PublisherMessages, so the game hears them at a later Deliver and not
 * inside its own call.
 */
#include "engine/core/Log.h"
#include "publisher/PublisherMessages.h"
#include "publisher/PublisherService.h"

namespace {

// A stand-in that answers every video at once (the answer is delivered in a later frame) and
// only logs the other commands.
class AnsweringService final : public PublisherService {
public:
    explicit AnsweringService(StandInMode mode) : mode_(mode) {}

    void Handle(const PublisherCommand& command) override {
        if (command.name != "ADShowVideo") {
            engine::log::Info("publisher", "stand-in: {} {}", command.name, command.FirstText());
            return;
        }
        switch (mode_) {
        case StandInMode::AlwaysReward:
            // The tag comes back in the text: "coins" gives "rewarded:coins". The prefix keeps the
            // text from being empty, and PublisherReceiver completes nothing on an empty callMsg.
            PublisherMessages::Post("callMsg", "rewarded:" + command.FirstText());
            break;
        case StandInMode::AlwaysFail:
            PublisherMessages::Post("callFail", "closed early");
            break;
        case StandInMode::NoVideo:
        case StandInMode::Interactive:
            // Two answers in this order: the first names the reason, the second is the one that
            // completes the pending video as not watched.
            PublisherMessages::Post("NoVideosAvailable", "");
            PublisherMessages::Post("callFail", "no video available");
            break;
        }
    }

    std::string_view name() const override {
        switch (mode_) {
        case StandInMode::AlwaysReward:
            return "stand-in, every video rewarded";
        case StandInMode::AlwaysFail:
            return "stand-in, every video closed early";
        default:
            return "stand-in, no video available";
        }
    }

private:
    StandInMode mode_;
};

} // namespace

// Matches the exact lower-case words; on any other text it returns false and leaves mode as it
// was.
bool ParseStandInMode(std::string_view text, StandInMode& mode) {
    if (text == "interactive")
        mode = StandInMode::Interactive;
    else if (text == "reward")
        mode = StandInMode::AlwaysReward;
    else if (text == "fail")
        mode = StandInMode::AlwaysFail;
    else if (text == "none")
        mode = StandInMode::NoVideo;
    else
        return false;
    return true;
}

std::unique_ptr<PublisherService> MakeAnsweringService(StandInMode mode) {
    return std::make_unique<AnsweringService>(mode);
}
