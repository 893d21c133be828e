/*
 * Checks the service that answers publisher commands with overlays of its own on the screen. A
 * command goes in through PublisherBridge::Send, the service shows a video, page or slot, and a
 * video's outcome comes back through PublisherReceiver to the completion sent with it. The bridge,
 * the message queue and the pending completion are static and outlive a test, so they are reset on
 * both sides of each one. Frames are a tenth of a second long, which turns the waits below into
 * frame counts.
 */
#include "publisher/InteractiveService.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "publisher/PublisherBridge.h"
#include "publisher/PublisherMessages.h"
#include "publisher/PublisherReceiver.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class InteractiveServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        PublisherMessages::Reset();
        PublisherReceiver::SetPendingCompletion(nullptr);
        // Ownership moves to the bridge, and the raw pointer is kept for looking inside. It is
        // good until TearDown hands the bridge a null service.
        auto owned = std::make_unique<InteractiveService>();
        service = owned.get();
        PublisherBridge::SetService(std::move(owned));
        engine::GameObject::Create("publisher")->AddComponent<PublisherReceiver>();
        Frames(1);
    }
    void TearDown() override {
        PublisherBridge::SetService(nullptr);
        PublisherMessages::Reset();
        // The completion from AskForVideo holds a pointer to this fixture, so an unanswered one
        // must not stay behind for the next test.
        PublisherReceiver::SetPendingCompletion(nullptr);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine_.Frame(0.1f);
    }
    // Presses the button found by name under the current overlay. A failed ASSERT here leaves this
    // helper alone; the test that called it carries on.
    void PressClose() {
        ASSERT_NE(service->overlay(), nullptr);
        engine::GameObject* close =
            service->overlay()->FindChild(InteractiveService::closeButtonName);
        ASSERT_NE(close, nullptr);
        close->GetComponent<engine::ui::Button>()->Press();
    }
    void AskForVideo() {
        PublisherBridge::Send("ADShowVideo", "Egg", 1, PublisherCompletion([this](bool watched) {
                                  answers.push_back(watched);
                              }));
    }

    engine::Engine engine_;
    InteractiveService* service = nullptr;
    std::vector<bool> answers;
};

} // namespace

TEST_F(InteractiveServiceTest, AVideoWatchedToTheEndRewardsOnce) {
    AskForVideo();
    EXPECT_TRUE(service->showingVideo());
    // 5 seconds at 0.1 a frame; the answer is delivered in the frame the countdown ends.
    Frames(49);
    EXPECT_TRUE(answers.empty());
    // 49 frames make 4.9 seconds and these two make 5.1, so the end is crossed without relying on
    // how 0.1 adds up in floating point.
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(service->showingVideo());
    // Six more seconds, longer than a whole video, would bring out a second answer if the
    // countdown were still running.
    Frames(60);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(InteractiveServiceTest, ClosingAVideoEarlyFailsItInALaterFrame) {
    AskForVideo();
    Frames(10);
    // One second into the five, so the video is still unwatched.
    PressClose();
    EXPECT_TRUE(answers.empty()) << "answered inside the press";
    Frames(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The four seconds that were left pass here, and the abandoned countdown must not add a reward
    // to the failure.
    Frames(60);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(InteractiveServiceTest, AdvertsAndPagesShowWhatTheyStandForUntilClosed) {
    const std::pair<const char*, const char*> cases[] = {
        {"ADShowNative", "原生广告位 102"},
        {"ADInterstitial", "插屏广告"},
        {"ADShowMoreExciting", "更多精彩"},
        {"YinSiZhengCe", "隐私政策"},
    };
    for (const auto& [command, title] : cases) {
        // The slot command carries its number, which comes back in the title; the others are sent
        // bare. The cast to std::string compares the text, where two const char pointers would
        // compare addresses.
        if (std::string(command) == "ADShowNative")
            PublisherBridge::Send(command, "102");
        else
            PublisherBridge::Send(command);
        ASSERT_NE(service->overlay(), nullptr) << command;
        auto* heading = service->overlay()->FindChild("Title")->GetComponent<engine::ui::Text>();
        EXPECT_EQ(heading->text, title);
        PressClose();
        Frames(1);
        EXPECT_EQ(service->overlay(), nullptr) << command;
    }
    EXPECT_TRUE(answers.empty());
}

// As on a phone: a small box at the screen's edge, clear of the middle where a menu keeps its
// main button (the start menu's 开始游戏 spans 420 units across the centre).
TEST_F(InteractiveServiceTest, NativeSlotsAreSmallBoxesInTheTopLeftCorner) {
    PublisherBridge::Send("ADShowNative", "102");
    ASSERT_NE(service->overlay(), nullptr);
    // The overlay hangs directly under the canvas object, so its parent is where the Canvas is
    // found.
    auto& canvas =
        *service->overlay()->transform().parent()->gameObject().GetComponent<engine::ui::Canvas>();
    // Shapes of 16:9, 20:9 and 4:3, as the room beside the middle changes with the screen's
    // proportions.
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(2400, 1080), glm::vec2(2048, 1536)}) {
        SCOPED_TRACE(screen.x);
        canvas.Layout(screen);
        auto box = engine::ui::RectOf(*service->overlay()).CanvasCorners();
        const glm::vec2 size = canvas.size();
        // Corner 0 is the lower left and corner 2 the upper right, with y growing upwards.
        EXPECT_GE(box[0].x, 0.0f);
        EXPECT_LE(box[2].y, size.y);
        EXPECT_GT(box[0].y, size.y - 150.0f) << "near the top";
        // 210 is half of the button's 420 units. On a canvas 1280 units wide the box would have to
        // end before 640 - 210 = 430.
        EXPECT_LT(box[2].x, size.x * 0.5f - 210.0f) << "clear of the main button";
    }
}

TEST_F(InteractiveServiceTest, LogoutOnlyThroughTheDebugKeyWipesThePreferencesAndQuits) {
    // The process id keeps test processes running side by side out of each other's folder, and the
    // removal below clears what an earlier process with the same id left.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("hh-stand-in-logout-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    engine::Paths::SetRoot(folder);
    // Comes after SetRoot, so that values held from the previous root are dropped before the new
    // folder is used.
    engine::Preferences::Reset();
    engine::Preferences::SetInt("Stone", 1);
    engine::Input::SetKey(engine::Key::F10, true);
    Frames(30);
    EXPECT_FALSE(engine_.quitRequested()) << "logout without the debug keys";
    // The key is let go for a frame, so that the next press is a new one and not the hold from
    // before debugKeys was set.
    engine::Input::SetKey(engine::Key::F10, false);
    Frames(1);
    service->debugKeys = true;
    engine::Input::SetKey(engine::Key::F10, true);
    Frames(1);
    auto* heading = service->overlay()->FindChild("Title")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(heading->text, "已清除数据，即将退出游戏！");
    Frames(25);
    EXPECT_TRUE(engine_.quitRequested());
    EXPECT_FALSE(engine::Preferences::HasKey("Stone"));
    // Drops the values in memory, so the next check sees what was saved to the folder and not just
    // what was erased here.
    engine::Preferences::Reset();
    EXPECT_FALSE(engine::Preferences::HasKey("Stone")) << "the wipe was not written";
    engine::Paths::ResetToDefaults();
    std::filesystem::remove_all(folder);
}

// The video stands over the game as a screen: the back key closes it early, unwatched, and a
// page of the service (the interstitial) leaves the game playable behind it.
TEST_F(InteractiveServiceTest, TheBackKeyClosesAVideoUnwatchedAndPagesAreNoScreens) {
    AskForVideo();
    EXPECT_TRUE(engine::ui::ModalScreen::AnyUp());
    engine::Input::SetKey(engine::Key::Escape, true);
    Frames(1);
    engine::Input::SetKey(engine::Key::Escape, false);
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(service->showingVideo());
    PublisherBridge::Send("ADInterstitial", 1);
    Frames(1);
    ASSERT_NE(service->overlay(), nullptr);
    EXPECT_FALSE(engine::ui::ModalScreen::AnyUp());
}
