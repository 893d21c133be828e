/*
 * Checks the settings screen through what it changes: toggles, preferences, the camera's far clip,
 * the audio volume and the commands sent to the publisher. Tests work the real widgets and then
 * look at the controller and at the stored values. Many close and reopen the screen to act as a
 * restart; since closing saves, preferences are prepared after Close and before Open. The last
 * test needs no screen and covers the parsing of the memory size.
 */
#include "player/GraphicsToggle.h"
#include "player/PlayerLook.h"
#include "player/RuInputController.h"
#include "player/SettingsFixture.h"
#include "player/SystemMemory.h"

namespace {

float Divider() {
    // The fallback of -1 is none of the dividers in use, so a value that was not written shows up
    // in the comparison.
    return engine::Preferences::GetFloat("Chunk Distance Divider", -1.0f);
}

TEST_F(SettingsTest, TheFirstStartPicksTheQualityFromTheMemoryAndSavesIt) {
    struct Case {
        int megabytes;
        int quality;
        float farClip;
        float divider;
    };
    // The steps lie at 2048 and 3072 megabytes, and the cases take the last value below and the
    // first value at each of them.
    for (Case c :
         {Case{1536, 0, 30.0f, 3.0f}, Case{2047, 0, 30.0f, 3.0f}, Case{2048, 1, 60.0f, 2.0f},
          Case{3071, 1, 60.0f, 2.0f}, Case{3072, 2, 90.0f, 1.0f}}) {
        SCOPED_TRACE(c.megabytes);
        // The order matters: closing writes the old quality, which would then count as a stored
        // choice if the preferences were erased before it.
        Close();
        engine::Preferences::DeleteAll();
        memoryMB = c.megabytes;
        Open();
        EXPECT_EQ(settings->quality, c.quality);
        EXPECT_EQ(QualityShown(panel), c.quality);
        EXPECT_EQ(engine::Preferences::GetInt("Quality", -1), c.quality) << "saved at once";
        EXPECT_EQ(camera->farClipPlane, c.farClip);
        EXPECT_EQ(Divider(), c.divider);
    }
}

TEST_F(SettingsTest, AStoredChoiceWinsOverTheMemoryAndAnUnknownOneReadsAsHigh) {
    engine::Preferences::SetInt("Quality", 0);
    // This much memory alone would pick high, so a quality of 0 can only come from the stored
    // value.
    memoryMB = 8192;
    Open();
    EXPECT_EQ(settings->quality, 0);
    EXPECT_EQ(camera->farClipPlane, 30.0f);

    Close();
    engine::Preferences::SetInt("Quality", 7);
    Open();
    // The unknown number is kept as it is, while the far clip and the divider take the values for
    // high.
    EXPECT_EQ(settings->quality, 7);
    EXPECT_EQ(QualityShown(panel), -1) << "the toggles are left alone";
    EXPECT_EQ(camera->farClipPlane, 90.0f);
    EXPECT_EQ(Divider(), 1.0f);

    Close();
    engine::Preferences::DeleteAll();
    memoryMB = std::nullopt; // the system would not say
    Open();
    // An unknown memory size picks medium.
    EXPECT_EQ(settings->quality, 1);
}

TEST_F(SettingsTest, EachQualityToggleWritesItsDividerAndFarClip) {
    Open();
    struct Case {
        engine::ui::Toggle* toggle;
        int quality;
        float farClip;
        float divider;
    };
    // The default 4096 megabytes open the screen at high, so the first case is already a change.
    // Low comes back at the end to show that its values replace those of high.
    for (Case c : {Case{panel.low, 0, 30.0f, 3.0f}, Case{panel.medium, 1, 60.0f, 2.0f},
                   Case{panel.high, 2, 90.0f, 1.0f}, Case{panel.low, 0, 30.0f, 3.0f}}) {
        SCOPED_TRACE(c.quality);
        c.toggle->SetIsOn(true);
        EXPECT_EQ(settings->quality, c.quality);
        EXPECT_EQ(camera->farClipPlane, c.farClip);
        EXPECT_EQ(Divider(), c.divider);
        EXPECT_EQ(engine::Preferences::GetInt("Quality", -1), c.quality);
    }
    // Called directly, with the false that a toggle reports when it goes off. Quality stays at the
    // 0 left by the last case.
    settings->ToggleHigh(false);
    EXPECT_EQ(settings->quality, 0) << "false is ignored";
}

TEST_F(SettingsTest, SoundOffMutesTellsThePublisherAndSurvivesARestart) {
    Open();
    EXPECT_TRUE(sent.empty()) << "starting tells the publisher nothing";
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_TRUE(panel.soundOn->isOn());

    panel.soundOff->SetIsOn(true);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_FALSE(settings->isSoundOn);
    // Comparing the whole list also catches a command sent twice or an extra one beside it.
    EXPECT_EQ(sent, std::vector<std::string>{"ADShowNative 107"}) << "once per choice";

    Close(); // saves as it goes
    // The volume is static and outlives the screen. Turning it up here means that the silence
    // after Open has to come from the saved choice.
    engine::AudioListener::SetVolume(1.0f);
    Open();
    EXPECT_FALSE(settings->isSoundOn);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(panel.soundOff->isOn());
    EXPECT_FALSE(panel.soundOn->isOn());

    panel.soundOn->SetIsOn(true);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(SettingsTest, ThreeTapsOfTheCyclingButtonComeBackWithTheMatchingToggleOn) {
    for (int start : {0, 1, 2}) {
        SCOPED_TRACE(start);
        Close();
        engine::Preferences::SetInt("Quality", start);
        Open();
        GraphicsToggle& cycle = *panel.graphicsToggle;
        engine::GameObject* buttons[] = {cycle.lowButton, cycle.mediumButton, cycle.highButton};
        // The button on show as an index into the array, which matches the quality numbers; -1 for
        // none and 9 for several, as in QualityShown.
        auto shown = [&] {
            int level = -1;
            for (int i = 0; i < 3; ++i)
                if (buttons[i]->activeSelf())
                    level = level == -1 ? i : 9;
            return level;
        };
        EXPECT_EQ(shown(), start);
        std::vector<int> seen;
        for (int tap = 0; tap < 3; ++tap) {
            // The tap goes to whichever button is on show, and that one moves on to the next
            // level.
            buttons[shown()]->GetComponent<engine::ui::Button>()->onClick.Invoke();
            RunFrames(1);
            seen.push_back(shown());
            EXPECT_EQ(QualityShown(panel), shown());
            EXPECT_EQ(settings->quality, shown());
        }
        // Levels wrap after high: from 2 the taps show 0, 1 and 2.
        EXPECT_EQ(seen, (std::vector<int>{(start + 1) % 3, (start + 2) % 3, start}));
        EXPECT_EQ(engine::Preferences::GetInt("Quality", -1), start);
    }
}

TEST_F(SettingsTest, EscapeClosesTheOpenPanelAndTheButtonsOpenAndLeave) {
    Open();
    EXPECT_FALSE(panel.panel->activeSelf());
    panel.openButton->onClick.Invoke();
    EXPECT_TRUE(panel.panel->activeSelf());
    TapKey(engine::Key::Escape);
    EXPECT_FALSE(panel.panel->activeSelf());
    panel.openButton->onClick.Invoke();
    panel.homeButton->onClick.Invoke();
    EXPECT_EQ(homes, 1);
}

TEST_F(SettingsTest, ABoxOverTheOpenPanelTakesTheFirstBackPressThePanelTheSecond) {
    Open();
    panel.openButton->onClick.Invoke();
    RuMessageBox::Show("Video Ads", "No Videos available, please try again later");
    // A frame passes with the box up before the key goes down, so the press meets a box that is
    // already open.
    RunFrames(1);
    TapKey(engine::Key::Escape);
    EXPECT_FALSE(RuMessageBox::IsShowingDialog());
    EXPECT_TRUE(panel.panel->activeSelf()) << "one press closed two screens";
    TapKey(engine::Key::Escape);
    EXPECT_FALSE(panel.panel->activeSelf());
}

TEST_F(SettingsTest, TheSliderSetsTheLookSensitivityAndItIsSaved) {
    engine::Preferences::SetFloat("Sensitivity", 3.0f);
    Open();
    EXPECT_EQ(SettingsController::Sensitivity, 3.0f);
    EXPECT_EQ(panel.sensitivity->value(), 3.0f);
    panel.sensitivity->SetValue(1.25f);
    EXPECT_EQ(SettingsController::Sensitivity, 1.25f);
    // Checked while the screen is still open: the new value reaches the look at once, without
    // waiting for the save.
    EXPECT_EQ(PlayerLook::Sensitivity(), 1.25f) << "the look reads the setting";
    Close();
    EXPECT_EQ(engine::Preferences::GetFloat("Sensitivity", 0.0f), 1.25f) << "saved when destroyed";
}

TEST_F(SettingsTest, QErasesEveryPreferenceOnlyWithTheDebugKeys) {
    Open();
    engine::Preferences::SetInt("Rated", 1);
    RuInputController::debugKeys = false;
    TapKey(engine::Key::Q);
    EXPECT_EQ(engine::Preferences::GetInt("Rated", 0), 1) << "Q sits beside W: a child's key";
    RuInputController::debugKeys = true;
    TapKey(engine::Key::Q);
    // The flag is static, so it is switched off again before the check and does not leak into
    // later tests.
    RuInputController::debugKeys = false;
    EXPECT_FALSE(engine::Preferences::HasKey("Rated"));
}

TEST(SystemMemoryTest, TheTotalComesFromTheMemTotalLine) {
    EXPECT_EQ(SystemMemory::ParseMemInfo("MemTotal:        2097152 kB\nMemFree: 1 kB\n"), 2048);
    // The line is found wherever it stands, and kilobytes are divided by 1024 and rounded down:
    // 3145727 is one short of 3072 megabytes and gives 3071, which still picks medium.
    EXPECT_EQ(SystemMemory::ParseMemInfo("MemFree: 1 kB\nMemTotal: 3145727 kB\n"), 3071);
    EXPECT_EQ(SystemMemory::ParseMemInfo("MemFree: 1 kB\n"), std::nullopt);
    // A total that is not a number gives no value, the same as a missing line.
    EXPECT_EQ(SystemMemory::ParseMemInfo("MemTotal: lots\n"), std::nullopt);
    // Reads the real system, so this part needs a machine that has /proc/meminfo. Only a positive
    // size is expected, as the amount differs between machines.
    const std::optional<int> here = SystemMemory::SystemMemorySize();
    ASSERT_TRUE(here.has_value()) << "this machine's /proc/meminfo";
    EXPECT_GT(*here, 0);
}

} // namespace
