/*
 * Plays the publisher's part on the screen: commands become overlays with a close button, and a
 * video adds a countdown. One overlay is on show at a time, and CloseOverlay clears every
 * reference into it together. Handle opens overlays, while Update runs the clocks and the back
 * key. A video watched to the end or closed early goes through FinishVideo, which queues the
 * answer in PublisherMessages. Logout runs a countdown of its own, then quits and wipes the
 * preferences.
 */
#include "publisher/InteractiveService.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/input/Input.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/WidgetTheme.h"
#include "engine/ui/Widgets.h"
#include "publisher/PublisherMessages.h"

#include <fmt/format.h>

#include <cmath>

namespace {

using namespace engine::ui;

constexpr glm::vec4 kVideoCover{0.05f, 0.05f, 0.08f, 1.0f};
constexpr glm::vec4 kPageCover{0.96f, 0.96f, 0.98f, 1.0f};
constexpr glm::vec4 kPageText{0.15f, 0.18f, 0.25f, 1.0f};
constexpr glm::vec4 kLightText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBoxCover{0.13f, 0.20f, 0.33f, 1.0f};

using Look = InteractiveService::Look;

// What each command stands for, as the overlay says it.
struct Placeholder {
    std::string title;
    std::string body;
    Look look;
};

// Matches the command by name. An unknown name still gets a box with the name as its title, so no
// command passes unseen for want of an entry here.
Placeholder Describe(const PublisherCommand& command) {
    const std::string slot = command.FirstText();
    if (command.name == "ADShowNative")
        return {"原生广告位 " + slot, "Native advert slot " + slot + "\n(desktop stand-in)",
                Look::Native};
    if (command.name == "ADInterstitial")
        return {"插屏广告", "Interstitial advert\n(desktop stand-in)", Look::Page};
    if (command.name == "ADShowMoreExciting")
        return {"更多精彩", "The publisher's \"more games\" page\n(desktop stand-in)", Look::Page};
    if (command.name == "YinSiZhengCe")
        return {"隐私政策", "The privacy-policy page\n(desktop stand-in)", Look::Page};
    return {command.name, "Unknown publisher command\n(desktop stand-in)", Look::Box};
}

// Title and words on the left, the close button on the right, in a 330 x 112 box 16 pixels in
// from the top-left corner. Places put a rectangle's corner of the anchor at the position.
void PlaceNative(Image& panel, Text& heading, Text& words, Button& close) {
    RectOf(panel).Place({0.0f, 1.0f}, {16.0f, -16.0f}, {330.0f, 112.0f});
    heading.fontSize = 24.0f;
    words.fontSize = 16.0f;
    // The two rows just clear each other: the heading ends 14 + 34 = 48 pixels below the panel's
    // top, and the words begin at 112 - 12 - 50 = 50.
    RectOf(heading).Place({0.0f, 1.0f}, {12.0f, -14.0f}, {220.0f, 34.0f});
    RectOf(words).Place({0.0f, 0.0f}, {12.0f, 12.0f}, {220.0f, 50.0f});
    RectOf(close).Place({1.0f, 0.5f}, {-12.0f, 0.0f}, {88.0f, 60.0f});
    if (Text* label = close.gameObject().GetComponentInChildren<Text>())
        label->fontSize = 20.0f;
}

} // namespace

// The canvas belongs to no scene that would take it along, so it is destroyed here. The bridge
// keeps the service in a static, which can outlive the engine; hence the check before Destroy.
InteractiveService::~InteractiveService() {
    if (engine::GameObject* canvas = canvas_.get(); canvas && engine::Engine::HasCurrent())
        engine::Destroy(canvas);
}

// Creates the canvas on first use, and again if the old one has been destroyed, which the weak
// reference shows as null.
engine::GameObject& InteractiveService::Canvas() {
    if (engine::GameObject* canvas = canvas_.get())
        return *canvas;
    auto& scenes = engine::Engine::Current().scenes();
    engine::ui::Canvas& canvas = CreateCanvas("Publisher Stand-in", scenes.activeScene());
    canvas.sortingOrder = 1000;
    scenes.DontDestroyOnLoad(&canvas.gameObject());
    canvas_ = &canvas.gameObject();
    return canvas.gameObject();
}

engine::GameObject* InteractiveService::overlay() const {
    return overlay_.get();
}

engine::GameObject& InteractiveService::OpenOverlay(const std::string& title,
                                                    const std::string& body, Look look) {
    // This also clears video_ and countdown_, so a caller that opens a video must set them after
    // this function returns.
    CloseOverlay();
    bool fullScreen = look == Look::Page || look == Look::Video;
    glm::vec4 cover = look == Look::Video  ? kVideoCover
                      : look == Look::Page ? kPageCover
                                           : kBoxCover;
    Image& panel = CreatePanel(Canvas(), "Publisher Overlay", cover, !fullScreen);
    glm::vec4 ink = look == Look::Page ? kPageText : kLightText;
    Text& heading = CreateText(panel.gameObject(), "Title", title, fullScreen ? 48.0f : 40.0f);
    heading.color = ink;
    Text& words = CreateText(panel.gameObject(), "Body", body, 30.0f);
    words.color = ink;
    Button& close = CreateButton(panel.gameObject(), closeButtonName, "关闭 ✕");
    if (fullScreen) {
        RectOf(panel).Stretch();
        RectOf(heading).Place({0.5f, 1.0f}, {0.0f, -90.0f}, {1000.0f, 70.0f});
        RectOf(words).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 120.0f});
        RectOf(close).Place({1.0f, 1.0f}, {-130.0f, -50.0f}, {200.0f, 70.0f});
    } else if (look == Look::Native) {
        PlaceNative(panel, heading, words, close);
    } else {
        RectOf(panel).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 340.0f});
        RectOf(heading).Place({0.5f, 1.0f}, {0.0f, -60.0f}, {600.0f, 60.0f});
        RectOf(words).Place({0.5f, 0.5f}, {0.0f, 5.0f}, {600.0f, 90.0f});
        RectOf(close).Place({0.5f, 0.0f}, {0.0f, 60.0f}, {200.0f, 70.0f});
    }
    // The listener holds a plain pointer to this service, so the button must not outlive it; the
    // destructor destroys the canvas that the panel hangs from.
    close.onClick.AddListener([this] { CloseByPlayer(); });
    overlay_ = &panel.gameObject();
    return panel.gameObject();
}

// Does nothing harmful when no overlay is open. The references are cleared by hand, so
// showingVideo() turns false at once, whenever the object itself goes. countdown_ is a plain
// pointer into the panel and would dangle if it were kept.
void InteractiveService::CloseOverlay() {
    if (engine::GameObject* open = overlay_.get())
        engine::Destroy(open);
    overlay_ = nullptr;
    video_ = nullptr;
    countdown_ = nullptr;
}

void InteractiveService::Handle(const PublisherCommand& command) {
    engine::log::Info("publisher", "stand-in: {} {}", command.name, command.FirstText());
    // Videos are tested before the check below, so a second video request replaces a running one,
    // while adverts and pages are dropped until it ends.
    if (command.name == "ADShowVideo") {
        ShowVideo(command.FirstText());
        return;
    }
    // An advert never covers a video that is playing.
    if (video_.get())
        return;
    Placeholder shown = Describe(command);
    OpenOverlay(shown.title, shown.body, shown.look);
}

void InteractiveService::ShowVideo(const std::string& tag) {
    // A new request replaces the one on show; its completion was replaced already.
    engine::GameObject& panel = OpenOverlay(
        "奖励视频",
        "Reward video \"" + tag + "\"\n(desktop stand-in: watch it to the end to be rewarded)",
        Look::Video);
    // Starts empty; the next Update that leaves the video running writes the seconds.
    countdown_ = &CreateText(panel, "Countdown", "", 40.0f);
    RectOf(*countdown_).Place({0.5f, 0.0f}, {0.0f, 140.0f}, {800.0f, 60.0f});
    video_ = &panel;
    // The video stands over the game (and over the box that offered it) until it is closed or
    // watched; the small native boxes and the pages leave the game playable behind them.
    engine::ui::ModalScreen::On(panel);
    videoTag_ = tag;
    videoLeft_ = videoSeconds;
}

// Queues the answer and then closes the overlay. The completion runs only at Deliver, when the
// overlay references are already clear, so a completion that asks for another video opens it
// afresh and nothing here closes it again.
void InteractiveService::FinishVideo(bool watched) {
    if (watched)
        PublisherMessages::Post("callMsg", "rewarded:" + videoTag_);
    else
        PublisherMessages::Post("callFail", "closed early");
    CloseOverlay();
}

// The logout clock runs first and whether or not a video is on show, because the returns below
// leave early when there is none. The back key is looked at before time is taken off, so a press
// in the video's last frame counts as closing early.
void InteractiveService::Update(float seconds) {
    if (debugKeys && engine::Input::GetKeyDown(engine::Key::F10))
        Logout();
    UpdateLogout(seconds);
    // As on a phone, the back key closes a video early: it is not watched.
    if (engine::GameObject* playing = video_.get();
        playing && engine::ui::ModalScreen::On(*playing).TakeBackPress()) {
        FinishVideo(false);
        return;
    }
    // The weak reference also guards countdown_: if the panel was destroyed from elsewhere, this
    // returns before the plain pointer is used.
    if (!video_.get())
        return;
    videoLeft_ -= seconds;
    if (videoLeft_ <= 0.0f) {
        FinishVideo(true);
        return;
    }
    // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; zero is never shown, since the
    // video has ended by then.
    if (countdown_)
        countdown_->text = fmt::format("还剩 {} 秒", static_cast<int>(std::ceil(videoLeft_)));
}

// One listener serves every kind of overlay. Only a video has an answer to give; adverts and pages
// just close.
void InteractiveService::CloseByPlayer() {
    if (video_.get())
        FinishVideo(false);
    else
        CloseOverlay();
}

void InteractiveService::Logout() {
    // A second call while the clock runs must not start the two seconds again.
    if (loggingOut_)
        return;
    engine::log::Warning("publisher", "stand-in: logout; the preference store will be wiped");
    OpenOverlay("已清除数据，即将退出游戏！", "Logout (debug action of the desktop stand-in)",
                Look::Box);
    loggingOut_ = true;
    logoutLeft_ = logoutSeconds;
}

void InteractiveService::UpdateLogout(float seconds) {
    if (!loggingOut_)
        return;
    logoutLeft_ -= seconds;
    if (logoutLeft_ > 0.0f)
        return;
    // Cleared before quitting, so an Update that still comes afterwards does not quit and wipe a
    // second time.
    loggingOut_ = false;
    // The game saves as it quits; the wipe comes after, so nothing of the store survives.
    engine::Engine::Current().Quit();
    engine::Preferences::DeleteAll();
    // Deleting empties the store; this save writes the empty state out.
    if (!engine::Preferences::Save())
        engine::log::Error("publisher", "the wiped preference store could not be written");
}

// Picks the implementation by mode. debugKeys matters only for the interactive service; the
// answering ones ignore it.
std::unique_ptr<PublisherService> MakeStandInService(StandInMode mode, bool debugKeys) {
    if (mode != StandInMode::Interactive)
        return MakeAnsweringService(mode);
    auto service = std::make_unique<InteractiveService>();
    service->debugKeys = debugKeys;
    return service;
}
