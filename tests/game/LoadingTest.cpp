/*
 * Drives the loading overlay with frames of a fixed length and checks its cycling text, its random
 * sub-texts and how it hides. Showing and Instance are static and outlive a test, so SetUp puts
 * them back before an overlay is made. An overlay becomes the Instance once it has run, and Hide
 * works through that instance.
 */
#include "game/Loading.h"

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <string>
#include <vector>

class LoadingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes the random draws the same on each run.
        engine::Random::InitState(99);
        Loading::Showing = true;
        Loading::Instance = nullptr;
    }
    Loading& AddOverlay() {
        auto* object = engine::GameObject::Create("Loading");
        panel = engine::GameObject::Create("Panel", object);
        loading = &object->AddComponent<Loading>();
        loading->loadingPanel = panel;
        return *loading;
    }
    Loading* loading = nullptr;
    engine::GameObject* panel = nullptr;
};

// 0.3 + 0.3 is exactly 0.6 in single precision, so the text steps every second frame.
TEST_F(LoadingTest, TextCyclesFullStopsAndDrawsEachSubTextOnce) {
    Loading& overlay = AddOverlay();
    // A copy, because drawing takes entries out of the component's own list.
    const std::vector<std::string> all = overlay.loadingSubTextStrings;
    ASSERT_EQ(all.size(), 16u);
    RunFrames(1, 0.3f);
    EXPECT_EQ(Loading::Instance, &overlay);
    EXPECT_NE(std::find(all.begin(), all.end(), overlay.LoadingSubText), all.end());
    EXPECT_EQ(overlay.loadingSubTextStrings.size(), 16u) << "the first sub-text stays in the list";

    std::vector<std::string> drawn;
    const char* expected[] = {"建造世界中.", "建造世界中..", "建造世界中...", "建造世界中"};
    // Each cycle is four steps of 0.6 s, and a new sub-text comes with the fourth. Sixteen cycles
    // use up the 16 entries; two more run with the list empty, to show that the text goes on
    // cycling.
    for (int cycle = 0; cycle < 18; ++cycle)
        for (int step = 0; step < 4; ++step) {
            std::string before = overlay.LoadingSubText;
            RunFrames(2, 0.3f);
            ASSERT_EQ(overlay.LoadingText, expected[step]) << "cycle " << cycle;
            if (step < 3)
                ASSERT_EQ(overlay.LoadingSubText, before) << "changed off the cycle's end";
            else if (cycle < 16)
                drawn.push_back(overlay.LoadingSubText);
        }
    EXPECT_TRUE(overlay.loadingSubTextStrings.empty());
    // The draw order is random, so both lists are sorted: equal lists mean that nothing was left
    // out or drawn twice.
    std::vector<std::string> sortedAll = all;
    std::sort(sortedAll.begin(), sortedAll.end());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, sortedAll);
}

TEST_F(LoadingTest, HideStopsTheTextAtOnceAndThePanelASecondLater) {
    Loading& overlay = AddOverlay();
    RunFrames(1, 0.3f);
    Loading::Hide();
    EXPECT_FALSE(Loading::Showing);
    std::string text = overlay.LoadingText;
    // Three frames make 0.9 s, just short of the second after which the panel goes; the next two
    // bring it to 1.5 s.
    RunFrames(3, 0.3f);
    EXPECT_EQ(overlay.LoadingText, text);
    EXPECT_TRUE(panel->activeSelf());
    RunFrames(2, 0.3f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(LoadingTest, HideWithoutAnEnabledOverlayKeepsShowing) {
    // No overlay exists yet, so there is nothing to hide and Showing must stay true. A disabled
    // overlay is treated the same way further down.
    Loading::Hide();
    EXPECT_TRUE(Loading::Showing);
    Loading& overlay = AddOverlay();
    RunFrames(1, 0.3f);
    overlay.SetEnabled(false);
    Loading::Hide();
    EXPECT_TRUE(Loading::Showing);
}

TEST_F(LoadingTest, LaterEntryStartsHidden) {
    Loading::Showing = false;
    Loading& overlay = AddOverlay();
    // 1.2 s is time for two steps of the text, yet it stays without a full stop.
    RunFrames(4, 0.3f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(overlay.LoadingText, "建造世界中");
}
