#pragma once

#include "engine/core/Object.h"
#include "publisher/PublisherService.h"

#include <string>

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

// The desktop build's stand-in for the publisher's service, answered by the player. A video is
// a full-screen placeholder with a countdown and a close button: watching to the end answers
// callMsg, closing early callFail. Native slots (a small corner box), interstitials, the "more"
// page and the privacy policy each show a small overlay saying what they stand for, with a close
// button. It draws on a canvas of its own that outlives scene changes.
//
// The service's logout (wipe the preference store, say so, quit) happens only through Logout(),
// which a debug key reaches when debugKeys is set.
class InteractiveService final : public PublisherService {
public:
    static constexpr float videoSeconds = 5.0f;
    static constexpr float logoutSeconds = 2.0f;
    // Object names of the buttons, for scripts and tests.
    static constexpr const char* closeButtonName = "PublisherClose";

    InteractiveService() = default;
    ~InteractiveService() override;

    void Handle(const PublisherCommand& command) override;
    void Update(float seconds) override;
    std::string_view name() const override { return "stand-in, interactive placeholders"; }

    void Logout();
    bool debugKeys = false;

    bool showingVideo() const { return video_.get() != nullptr; }
    // The overlay on show (video, advert or page), or null.
    engine::GameObject* overlay() const;

    // A native slot is a small box in the top-left corner, as a phone shows one: it never hides
    // the screen's main button. Other boxes sit in the middle; pages and videos fill the screen.
    enum class Look { Native, Box, Page, Video };

private:
    engine::GameObject& Canvas();
    engine::GameObject& OpenOverlay(const std::string& title, const std::string& body, Look look);
    void ShowVideo(const std::string& tag);
    void FinishVideo(bool watched);
    void CloseOverlay();
    // The close button: a video closed so is not watched.
    void CloseByPlayer();
    void UpdateLogout(float seconds);

    engine::Weak<engine::GameObject> canvas_;
    engine::Weak<engine::GameObject> overlay_;
    engine::Weak<engine::GameObject> video_;
    engine::ui::Text* countdown_ = nullptr;
    std::string videoTag_;
    float videoLeft_ = 0.0f;
    bool loggingOut_ = false;
    float logoutLeft_ = 0.0f;
};
