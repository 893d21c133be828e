/*
 * Puts requests to the message box and checks what is shown, which answer comes back and when.
 * Show puts a request in a queue; the box appears in the late update of the next frame, so most
 * tests call Frame before looking. Pressing a button answers and brings up the next waiting box
 * within the same call. Publisher messages also wait for a frame. Where a needed widget or the box
 * itself is absent, the tests read the warning from the captured error output.
 */
#include "MessageBoxFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

#include <functional>
#include <tuple>

using R = RuMsgBoxResponse;
using Kind = RuMsgBoxType;

TEST_F(MessageBoxTest, TwoRequestsInOneFrameShowOneAfterTheOther) {
    RuMessageBox::Show("退出?", "确定要退出游戏嘛?", Kind::YES_NO, Record());
    RuMessageBox::Show("Video Ads", "No Videos available, please try again later");
    // Both requests are only waiting at this point: Show itself changes nothing on screen.
    EXPECT_FALSE(RuMessageBox::IsShowingDialog()) << "shown before the late update";
    EXPECT_FALSE(PanelShown());

    Frame();
    ASSERT_TRUE(RuMessageBox::IsShowingDialog());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Title(), "退出?");
    EXPECT_EQ(Text(), "确定要退出游戏嘛?");
    EXPECT_TRUE(Shown(box_->ButtonYes));
    EXPECT_TRUE(Shown(box_->ButtonNo));
    EXPECT_FALSE(Shown(box_->ButtonOk));
    EXPECT_FALSE(Shown(box_->ButtonAdvert));
    EXPECT_FALSE(Shown(box_->CountdownText));
    Frame();
    EXPECT_EQ(Title(), "退出?") << "the second box must wait for an answer";

    // No frame runs after the press: the answer is given and the second box is up when Press
    // returns. Its title "Video Ads" is shown in capitals, and its kind, left out in the call, is
    // OK.
    box_->ButtonYes->Press();
    EXPECT_EQ(answers_, std::vector<R>{R::YES});
    EXPECT_EQ(Title(), "VIDEO ADS");
    EXPECT_TRUE(Shown(box_->ButtonOk));
    EXPECT_FALSE(Shown(box_->ButtonYes));
    EXPECT_FALSE(Shown(box_->ButtonNo));

    box_->ButtonOk->Press();
    EXPECT_EQ(box_->CurrentMessage(), nullptr);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(RuMessageBox::IsShowingDialog());
    EXPECT_EQ(answers_.size(), 1u) << "the second box had no handler";
}

TEST_F(MessageBoxTest, AHandlerMayAskAgain) {
    std::vector<std::string> order;
    // The handler calls Show while its own box is being answered, so the box must cope with a
    // queue that changes during the call.
    RuMessageBox::Show("first", "", Kind::YES_NO, [&](R) {
        order.push_back("first");
        RuMessageBox::Show("again", "", Kind::OK, [&](R) { order.push_back("again"); });
    });
    Frame();
    box_->ButtonNo->Press();
    EXPECT_EQ(Title(), "AGAIN") << "with nothing waiting the new box is up at once";

    // With another box waiting, the new one goes behind it.
    RuMessageBox::Show("waiting", "", Kind::OK, [&](R) { order.push_back("waiting"); });
    // Answers "again" and moves on to the box that was already waiting.
    box_->ButtonOk->Press();
    EXPECT_EQ(Title(), "WAITING");
    RuMessageBox::Show("next", "", Kind::YES_NO, [&](R) {
        order.push_back("next");
        RuMessageBox::Show("last", "", Kind::OK, [&](R) { order.push_back("last"); });
    });
    // Queued before "next" is answered, so it stands ahead of "last", which the handler of "next"
    // adds only when it runs.
    RuMessageBox::Show("behind", "", Kind::OK, [&](R) { order.push_back("behind"); });
    box_->ButtonOk->Press();
    EXPECT_EQ(Title(), "NEXT");
    box_->ButtonYes->Press();
    EXPECT_EQ(Title(), "BEHIND");
    box_->ButtonOk->Press();
    EXPECT_EQ(Title(), "LAST");
    box_->ButtonOk->Press();
    EXPECT_EQ(order,
              (std::vector<std::string>{"first", "again", "waiting", "next", "behind", "last"}));
    EXPECT_FALSE(RuMessageBox::IsShowingDialog());
}

// A child pressing back means "no": an offer is declined without its video, and the headset
// countdown goes away unanswered.
TEST_F(MessageBoxTest, TheBackKeyDeclinesOrClosesEachKindAndLeavesNoBox) {
    struct Case {
        Kind kind;
        std::vector<R> expected;
    };
    // The expected list is empty for the countdown, which closes without calling its handler,
    // while the OK box answers OK as if its button had been pressed.
    for (const Case& c : {Case{Kind::YES_NO, {R::NO}}, Case{Kind::OK, {R::OK}},
                          Case{Kind::ADVERT, {R::NO}}, Case{Kind::COUNTDOWN, {}}}) {
        answers_.clear();
        RuMessageBox::Show("t", "x", c.kind, Record(), 7.0f);
        Frame();
        // Kept to show that the countdown stands still once its box has gone; for the other kinds
        // it simply must not change.
        float before = box_->CountdownRemaining();
        PressBack();
        EXPECT_EQ(answers_, c.expected) << static_cast<int>(c.kind);
        EXPECT_EQ(box_->CurrentMessage(), nullptr);
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(box_->CountdownRemaining(), before) << "the countdown ran after the back key";
        PressBack();
        // Longer than the 7 s countdown, so one still running would end here and add an answer.
        Frame(8.0f);
        EXPECT_EQ(answers_, c.expected) << "answered again";
    }
    EXPECT_TRUE(sent_.empty()) << "the back key asked for a video";
}

TEST_F(MessageBoxTest, TheAdvertButtonAsksForTheVideoAndOnlyAWatchedOneAnswers) {
    RuMessageBox::Show("解锁方块", "你想免费解锁方块嘛?", Kind::ADVERT, Record());
    Frame();
    EXPECT_TRUE(Shown(box_->ButtonNo));
    EXPECT_TRUE(Shown(box_->ButtonAdvert));
    EXPECT_FALSE(Shown(box_->ButtonYes));
    EXPECT_FALSE(Shown(box_->ButtonOk));

    box_->ButtonAdvert->Press();
    // The press sends a command and nothing more: the box stays up without an answer until the
    // publisher reports back.
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].name, "ADShowVideo");
    ASSERT_EQ(sent_[0].arguments.size(), 3u);
    EXPECT_EQ(std::get<std::string>(sent_[0].arguments[0]), "ButtonAdvert_OnClick");
    EXPECT_EQ(std::get<int>(sent_[0].arguments[1]), 1);
    EXPECT_TRUE(answers_.empty());
    EXPECT_TRUE(RuMessageBox::IsShowingDialog());

    // A video closed early leaves the box as it was; one watched to the end answers ADVERT.
    PublisherMessages::Post("callFail", "closed early");
    Frame();
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(Title(), "解锁方块");
    // Pressed again because the failed video ended the first request; the reward that follows
    // belongs to this second one.
    box_->ButtonAdvert->Press();
    EXPECT_EQ(sent_.size(), 2u);
    PublisherMessages::Post("callMsg", "rewarded");
    Frame();
    EXPECT_EQ(answers_, std::vector<R>{R::ADVERT});
    EXPECT_FALSE(RuMessageBox::IsShowingDialog());
}

TEST_F(MessageBoxTest, AVideoAnsweredAfterItsBoxWasClosedAnswersNothingElse) {
    std::vector<R> second;
    RuMessageBox::Show("飞翔", "你想获得10分钟飞翔时间嘛?", Kind::ADVERT, Record());
    // The second box is also an offer, so a reward given to the wrong box would show up in its
    // list.
    RuMessageBox::Show("飞龙的喜爱", "你想要免费获得飞龙的好感度嘛?", Kind::ADVERT,
                       [&](R r) { second.push_back(r); });
    Frame();
    box_->ButtonAdvert->Press();
    // Closes the first box without answering it, while its video is still awaited.
    RuMessageBox::Close();
    EXPECT_EQ(Title(), "飞龙的喜爱") << "Close shows the next box at once";
    // The reward for the first box arrives while the second is on screen, and must be dropped.
    PublisherMessages::Post("callMsg", "rewarded");
    Frame();
    EXPECT_TRUE(answers_.empty()) << "a closed box is never answered";
    EXPECT_TRUE(second.empty()) << "the first box's video answered the second box";
    EXPECT_TRUE(RuMessageBox::IsShowingDialog());

    RuMessageBox::Close();
    EXPECT_FALSE(RuMessageBox::IsShowingDialog());
    EXPECT_FALSE(PanelShown());
}

TEST_F(MessageBoxTest, ASevenSecondCountdownShowsSevenAndAnswersByItself) {
    RuMessageBox::Show("VR ENABLED", "Place Device In VR Headset", Kind::COUNTDOWN, Record(), 7.0f);
    // The frame that shows the box takes nothing off the countdown, so it starts from the full 7
    // s.
    Frame();
    EXPECT_EQ(box_->CountdownText->text, "7");
    EXPECT_TRUE(Shown(box_->CountdownText));
    for (const auto& button : {box_->ButtonYes, box_->ButtonNo, box_->ButtonOk, box_->ButtonAdvert})
        EXPECT_FALSE(Shown(button));

    // Twenty frames of 0.1 s leave 5 s. The 49 after them bring the total to 6.9 s, still short of
    // the end, and the last three reach 7.2 s.
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);
    EXPECT_EQ(box_->CountdownText->text, "5");
    for (int i = 0; i < 49; ++i)
        Frame(0.1f);
    EXPECT_TRUE(answers_.empty()) << "answered before 7 seconds";
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    EXPECT_EQ(answers_, std::vector<R>{R::OK});
    EXPECT_FALSE(RuMessageBox::IsShowingDialog());

    // The length stays in force for later countdowns.
    RuMessageBox::Show("again", "", Kind::COUNTDOWN);
    Frame();
    EXPECT_EQ(box_->CountdownText->text, "7");
    EXPECT_FLOAT_EQ(box_->CountdownRemaining(), 7.0f);
}

TEST_F(MessageBoxTest, AMisconfiguredBoxAnswersAtOnceWithItsWarning) {
    struct Case {
        const char* field;
        std::function<void(RuMessageBox&)> clear;
    };
    // Each case clears one widget the box can't do without and names it as the warning does.
    // ButtonAdvert and CountdownText are not here, because the box works without them.
    const Case cases[] = {
        {"PanelParent",
         [](RuMessageBox& b) {
             b.PanelParent = nullptr;
         }},
        {"ScaleParent",
         [](RuMessageBox& b) {
             b.ScaleParent = nullptr;
         }},
        {"TitleLabel",
         [](RuMessageBox& b) {
             b.TitleLabel = nullptr;
         }},
        {"MainTextLabel",
         [](RuMessageBox& b) {
             b.MainTextLabel = nullptr;
         }},
        {"ButtonYes",
         [](RuMessageBox& b) {
             b.ButtonYes = nullptr;
         }},
        {"ButtonNo",
         [](RuMessageBox& b) {
             b.ButtonNo = nullptr;
         }},
        {"ButtonOk",
         [](RuMessageBox& b) {
             b.ButtonOk = nullptr;
         }},
    };
    const RuMessageBox& b = *box_;
    // The tuple holds copies of the seven references, so they can be put back after a case has
    // cleared one.
    const auto widgets = std::make_tuple(b.PanelParent, b.ScaleParent, b.TitleLabel,
                                         b.MainTextLabel, b.ButtonYes, b.ButtonNo, b.ButtonOk);
    for (const Case& c : cases) {
        // Puts back all seven before clearing the next, so that one widget at a time is missing
        // and the warning can only be about that one.
        std::tie(box_->PanelParent, box_->ScaleParent, box_->TitleLabel, box_->MainTextLabel,
                 box_->ButtonYes, box_->ButtonNo, box_->ButtonOk) = widgets;
        c.clear(*box_);
        std::vector<R> answers;
        testing::internal::CaptureStderr();
        // The handlers run inside Show, without a frame. An OK box answers OK and an offer answers
        // YES, not ADVERT, so a caller is not left waiting for a box that can't appear.
        RuMessageBox::Show("t", "x", Kind::OK, [&](R r) { answers.push_back(r); });
        RuMessageBox::Show("t", "x", Kind::ADVERT, [&](R r) { answers.push_back(r); });
        // Has no handler, so answering at once must also cope with an empty one.
        RuMessageBox::Show("t", "x", Kind::YES_NO);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answers, (std::vector<R>{R::OK, R::YES})) << c.field;
        EXPECT_NE(log.find(std::string("RuMsgBox: ") + c.field + " is null"), std::string::npos)
            << log;
        EXPECT_NE(log.find("RuMsgBox: Show() - Could not show message box so invoking function"),
                  std::string::npos);
        // A request answered this way must not stay queued, or it would be answered again or shown
        // later.
        EXPECT_EQ(box_->QueuedCount(), 0u);
        Frame();
        EXPECT_FALSE(RuMessageBox::IsShowingDialog()) << c.field;
    }
}

TEST_F(MessageBoxTest, TheVideoButtonAndCountdownTextAreOptional) {
    box_->ButtonAdvert = nullptr;
    box_->CountdownText = nullptr;
    // The first frame shows the box; the next one, 0.2 s long, passes the 0.1 s countdown. The
    // answer comes even though there is no text to show the time.
    RuMessageBox::Show("t", "x", Kind::COUNTDOWN, Record(), 0.1f);
    Frame();
    EXPECT_TRUE(answers_.empty());
    Frame(0.2f);
    EXPECT_EQ(answers_, std::vector<R>{R::OK});
}

TEST_F(MessageBoxTest, AWidgetLostWhileWaitingAnswersLikeAMisconfiguredBox) {
    RuMessageBox::Show("t", "x", Kind::YES_NO, Record());
    // The request was accepted while the box was complete. The title goes before the frame that
    // would show it, so the widgets have to be checked again at that point.
    engine::DestroyImmediate(&box_->TitleLabel->gameObject());
    testing::internal::CaptureStderr();
    Frame();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answers_, std::vector<R>{R::YES});
    EXPECT_NE(log.find("RuMsgBox: TitleLabel is null"), std::string::npos) << log;
    EXPECT_EQ(box_->CurrentMessage(), nullptr);
    EXPECT_FALSE(RuMessageBox::IsShowingDialog());
}

TEST_F(MessageBoxTest, WithoutAnInstanceARequestIsLoggedAndLost) {
    // Destroy takes effect during the frame, after which Instance is null.
    engine::Destroy(&box_->gameObject());
    Frame();
    ASSERT_EQ(RuMessageBox::Instance(), nullptr);
    testing::internal::CaptureStderr();
    RuMessageBox::Show("t", "x", Kind::YES_NO, Record());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("RuMsgBox: Show() - _Instance is null!!!"), std::string::npos) << log;
    Frame();
    EXPECT_TRUE(answers_.empty());
    EXPECT_FALSE(RuMessageBox::IsShowingDialog());
    // Close must also do nothing when there is no box.
    RuMessageBox::Close();
}

TEST_F(MessageBoxTest, ExternalRequestsShowAnOkBoxOfTheirFirstTwoParts) {
    struct Case {
        const char* request;
        bool shown;
        const char* title;
        const char* text;
    };
    // The request is split at "#": the first part is the title, the second the text, and a third
    // is ignored. Without a separator nothing is shown, but "vr 模式#" has an empty second part and
    // still counts. Capitals change the Latin letters and leave the Chinese ones as they are.
    for (const Case& c :
         {Case{"公告#今天有新方块", true, "公告", "今天有新方块"},
          Case{"no separator here", false, "", ""},
          Case{"Video Ads#No Videos available#ignored", true, "VIDEO ADS", "No Videos available"},
          Case{"vr 模式#", true, "VR 模式", ""}}) {
        PublisherMessages::Post("ShowOkDialogFromExternalRequest", c.request);
        Frame();
        EXPECT_EQ(RuMessageBox::IsShowingDialog(), c.shown) << c.request;
        if (!c.shown)
            continue;
        EXPECT_EQ(Title(), c.title);
        EXPECT_EQ(Text(), c.text);
        EXPECT_TRUE(Shown(box_->ButtonOk));
        // Closes the box, so that the next case doesn't wait behind it.
        box_->ButtonOk->Press();
    }
}

TEST_F(MessageBoxTest, TheBoxTakesEveryTouchWhileItIsUp) {
    using engine::ui::EventSystem;
    EventSystem::SetScreenSize({1280.0f, 720.0f});
    // A point near the edge of the window, away from the box's own widgets, where nothing takes a
    // touch before the box is up.
    const glm::vec2 corner{20.0f, 700.0f};
    EventSystem::UpdateLayout();
    EXPECT_FALSE(EventSystem::IsPointerOverWidget(corner));

    RuMessageBox::Show("召唤飞龙", "你想要召唤飞龙立马到身边嘛?", Kind::YES_NO, Record());
    Frame();
    EventSystem::UpdateLayout();
    EXPECT_TRUE(EventSystem::IsPointerOverWidget(corner))
        << "a touch beside the box reached the game";

    auto corners = engine::ui::RectOf(*box_->ButtonYes).CanvasCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the middle of the button.
    glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    // Canvas y runs upwards and window y downwards, so y is turned over using the window's height
    // of 720.
    glm::vec2 window{centre.x, 720.0f - centre.y};
    EXPECT_TRUE(EventSystem::PointerDown(1, window));
    EventSystem::PointerUp(1, window);
    EXPECT_EQ(answers_, std::vector<R>{R::YES});
    EventSystem::UpdateLayout();
    // The layout is brought up to date first, and then the corner is free again: the closed box
    // must not go on taking touches.
    EXPECT_FALSE(EventSystem::IsPointerOverWidget(corner));
}
