/*
 * Checks when the player may fly: by time earned through the reward offer, or for as long as a
 * flying creature is ridden. The fly toggle asks for flight; with no time left it raises an offer,
 * and the answer goes through the message's callback to grant time or switch the toggle back. Time
 * then counts down in the player's update, and at zero the toggle is released, which ends the
 * flight in a later frame. Riding overrides the toggle until the dismount, when any time left
 * decides whether flight comes back.
 */
#include "PlayerFixture.h"
#include "creatures/RuAIController.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/TouchButton.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

// The fly toggle, its reward offer, the timer, and riding.
class FlightTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Ground(kLand);
        Put({0.0f, 30.0f, 0.0f});
        RunFrames(2);
    }
    void PressFly(bool on) {
        hud.fly->SetToggled(on);
        // One frame is not enough to rely on, since flight begins only at the end of a frame.
        RunFrames(2);
    }
    // Answers the box on screen as the player would.
    void Answer(RuMsgBoxResponse response) {
        ASSERT_NE(box->CurrentMessage(), nullptr);
        // The callback is copied out first, because after Close the message on screen may no
        // longer be this one.
        RuMsgBoxHandler handler = box->CurrentMessage()->CallBack;
        RuMessageBox::Close();
        handler(response);
        RunFrames(2);
    }
    std::string TimerText() const { return hud.flyTimeText->text; }
};

TEST_F(FlightTest, TheFlyToggleWithNoTimeLeftOffersTenMinutesAndDoesNotFly) {
    PressFly(true);
    ASSERT_NE(box->CurrentMessage(), nullptr);
    EXPECT_EQ(box->CurrentMessage()->Title, "飞翔");
    EXPECT_EQ(box->CurrentMessage()->Message, "你想获得10分钟飞翔时间嘛?");
    EXPECT_EQ(box->CurrentMessage()->MsgType, RuMsgBoxType::ADVERT);
    EXPECT_FALSE(movement->fly);
    Answer(RuMsgBoxResponse::NO);
    EXPECT_FALSE(hud.fly->toggled()) << "declining switches the toggle back off";
    EXPECT_FALSE(movement->fly);
    EXPECT_EQ(player->flyTimeRemaining, 0.0f);
}

TEST_F(FlightTest, AnswersOtherThanNoOrAdvertChangeNothing) {
    PressFly(true);
    Answer(RuMsgBoxResponse::OK);
    // Unlike NO, this answer leaves the toggle on, although no flight or time was given.
    EXPECT_TRUE(hud.fly->toggled());
    EXPECT_FALSE(movement->fly);
    EXPECT_EQ(player->flyTimeRemaining, 0.0f);
}

TEST_F(FlightTest, AWatchedVideoGivesTenMinutesOfFlightThatEndWithTheTimer) {
    PressFly(true);
    Answer(RuMsgBoxResponse::ADVERT);
    EXPECT_TRUE(movement->fly);
    EXPECT_TRUE(hud.fly->toggled());
    EXPECT_EQ(TimerText(), "10:00");
    // The rest of the ten minutes, a third of a second at a time, with the readout watched.
    std::vector<std::string> shown;
    while (player->flyTimeRemaining > 0.0f) {
        // The update is called directly, without engine frames. Steps of a third of a second are
        // shorter than a readout lasts, so none can be skipped.
        player->OnUpdate(1.0f / 3.0f);
        if (shown.empty() || shown.back() != TimerText())
            shown.push_back(TimerText());
    }
    // The readouts run from 10:00 at index 0 to 0:01 at index 599. The step that reaches zero must
    // not add an empty one; the text is blank only after the frames below.
    EXPECT_EQ(shown.size(), 600u) << "one readout for every second";
    EXPECT_EQ(shown[1], "9:59");
    EXPECT_EQ(shown[599], "0:01") << "the last second of flight reads 0:01, never 0:00";
    EXPECT_FALSE(hud.fly->toggled()) << "at zero the toggle switches off";
    RunFrames(2);
    EXPECT_FALSE(movement->fly) << "the toggle's release ends the flight";
    EXPECT_EQ(TimerText(), "");
}

TEST_F(FlightTest, TheReadoutShowsMinutesAndTwoDigitSecondsRoundedUp) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are rounded up before they are split: 61.5 becomes 62, shown as 1:02, and 599.99
    // becomes 600, shown as 10:00. Zero and negative times give an empty text.
    const Case cases[] = {{600.0f, "10:00"}, {599.99f, "10:00"}, {599.0f, "9:59"},
                          {61.5f, "1:02"},   {60.0f, "1:00"},    {1.0f, "0:01"},
                          {0.4f, "0:01"},    {0.0f, ""},         {-0.5f, ""}};
    for (Case c : cases)
        EXPECT_EQ(PlayerController::FlyTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(FlightTest, OnlyTheFlyRewardGivesFlight) {
    player->VideoWatched("Egg");
    RunFrames(2);
    EXPECT_EQ(player->flyTimeRemaining, 0.0f);
    player->VideoWatched("Fly");
    EXPECT_FALSE(movement->fly) << "flight starts at the end of the frame";
    RunFrames(1);
    EXPECT_TRUE(movement->fly);
    // The frame that started the flight has already used its 0.02 s of the 600.
    EXPECT_FLOAT_EQ(player->flyTimeRemaining, 600.0f - 0.02f);
}

// A creature that notes what the player asks of it.
class FakeCreature : public RuAIController {
public:
    // Keeps the address of the transform it is mounted under; it stays null if the player refuses
    // the mount.
    void MountUp(engine::Transform& rider) override { mountedUnder = &rider; }
    void Dismount() override { ++dismounts; }
    engine::Transform* mountedUnder = nullptr;
    int dismounts = 0;
};

class RidingTest : public FlightTest {
protected:
    FakeCreature& Creature(bool flying) {
        auto& creature = engine::GameObject::Create("Creature")->AddComponent<FakeCreature>();
        creature.Flying = flying;
        return creature;
    }
};

TEST_F(RidingTest, RidingRunsAtFifteenHidesTheFlyButtonAndIgnoresTheToggle) {
    FakeCreature& pony = Creature(false);
    player->MountUp(&pony);
    EXPECT_EQ(pony.mountedUnder, &rig.camera->transform());
    EXPECT_FALSE(hud.fly->gameObject().activeSelf());
    EXPECT_TRUE(movement->mounted);
    engine::Input::SetAxis("Vertical", 1.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(movement->moveRequestSpeed, 15.0f);
    engine::Input::SetAxis("Vertical", 0.0f);
    // Called directly because the button is hidden. No time has been earned, so outside a ride
    // this would raise the offer.
    player->ToggleFlying(true);
    RunFrames(2);
    EXPECT_EQ(box->CurrentMessage(), nullptr) << "no offer while riding";
    EXPECT_FALSE(movement->fly);
    FakeCreature& other = Creature(true);
    player->MountUp(&other);
    EXPECT_EQ(player->ruPony, &pony) << "one creature at a time";
    EXPECT_EQ(other.mountedUnder, nullptr);
}

TEST_F(RidingTest, AFlyingCreatureKeepsThePlayerInFlightUntilDismount) {
    player->flyTimeRemaining = 0.5f; // earned time running out while riding changes nothing
    FakeCreature& dragon = Creature(true);
    player->MountUp(&dragon);
    EXPECT_TRUE(movement->fly);
    EXPECT_TRUE(rig.player->audio->isPlaying()) << "the riding loop";
    player->ToggleFlying(false);
    // These 1.2 s outlast the 0.5 s of earned time, so both the timer's end and the
    // ToggleFlying(false) above would have stopped the flight by now.
    RunFrames(60);
    EXPECT_TRUE(movement->fly);
    // The fire button is shown and switched on first, so that the checks below prove the dismount
    // resets it.
    hud.fire->gameObject().SetActive(true);
    hud.fire->SetToggled(true);
    engine::Input::SetButton("Dismount", true);
    RunFrames(1);
    engine::Input::SetButton("Dismount", false);
    RunFrames(1);
    EXPECT_EQ(dragon.dismounts, 1);
    EXPECT_EQ(player->ruPony, nullptr);
    EXPECT_FALSE(movement->fly);
    EXPECT_FALSE(movement->mounted);
    EXPECT_TRUE(hud.fly->gameObject().activeSelf());
    EXPECT_FALSE(hud.fire->toggled());
    EXPECT_FALSE(hud.fire->gameObject().activeSelf());
    EXPECT_FALSE(hud.dismount->gameObject().activeSelf());
    EXPECT_TRUE(rig.player->audio->isPaused());
    player->Dismount();
    EXPECT_EQ(dragon.dismounts, 1) << "nothing to leave any more";
}

TEST_F(RidingTest, AWalkingCreatureEndsEarnedFlightForTheRideAndDismountingGivesItBack) {
    player->VideoWatched("Fly");
    RunFrames(2);
    ASSERT_TRUE(movement->fly);
    FakeCreature& pony = Creature(false);
    player->MountUp(&pony);
    RunFrames(30);
    EXPECT_FALSE(movement->fly) << "no flying on a walking creature";
    // The 30 frames of riding take 0.6 s, more than the 0.5 s asked for here.
    EXPECT_LT(player->flyTimeRemaining, 600.0f - 0.5f) << "the earned time keeps counting";
    player->Dismount();
    RunFrames(2);
    EXPECT_TRUE(movement->fly);
    EXPECT_TRUE(hud.fly->toggled());

    player->flyTimeRemaining = 0.0f;
    // The same creature can be mounted again because the dismount cleared ruPony. With the time at
    // zero, this ride must end without flight.
    player->MountUp(&pony);
    player->Dismount();
    RunFrames(2);
    EXPECT_FALSE(movement->fly) << "no time left, no flight back";
}
