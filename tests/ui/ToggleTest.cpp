/*
 * Checks toggles that share a group, and a slider, by taps and by calls from code. The fixture
 * puts three toggles in one group and writes their change events, as index and new state, into one
 * list, so both the events and their order can be compared. Tests clear that list after their
 * set-up steps. The slider test stands apart and uses the plain UI fixture.
 */
#include "UiFixture.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine::ui;

namespace {

class ToggleGroupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        group_ = &root().AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            Toggle& toggle = CreateToggle(root(), "Quality", "q", group_);
            // The toggles are 64 tall and 100 apart, so they do not overlap and a tap at a centre
            // reaches just one.
            RectOf(toggle).Place({0.0f, 0.0f}, {100.0f, 100.0f + 100.0f * i}, {260.0f, 64.0f});
            // The index is captured by value, since the loop variable is gone when the event
            // comes.
            toggle.onValueChanged.AddListener([this, i](bool on) { changes_.push_back({i, on}); });
            toggles_.push_back(&toggle);
        }
    }
    void Tap(Toggle& toggle) {
        EventSystem::PointerDown(0, CenterOf(toggle));
        EventSystem::PointerUp(0, CenterOf(toggle));
    }
    ToggleGroup* group_ = nullptr;
    std::vector<Toggle*> toggles_;
    std::vector<std::pair<int, bool>> changes_;
};

} // namespace

TEST_F(ToggleGroupTest, SwitchingOneOnSwitchesTheOtherOff) {
    toggles_[0]->SetIsOn(true);
    changes_.clear();
    Tap(*toggles_[2]);
    EXPECT_FALSE(toggles_[0]->isOn());
    EXPECT_TRUE(toggles_[2]->isOn());
    // The one switched off hears of it first.
    std::vector<std::pair<int, bool>> expected{{0, false}, {2, true}};
    EXPECT_EQ(changes_, expected);
    EXPECT_EQ(group_->ActiveToggles(), std::vector<Toggle*>{toggles_[2]});
    // The graphic is the mark that shows the state, so it must follow isOn() even for the toggle
    // that the group switched off.
    EXPECT_TRUE(toggles_[2]->graphic->enabled());
    EXPECT_FALSE(toggles_[0]->graphic->enabled());
}

TEST_F(ToggleGroupTest, TappingTheOneThatIsOnKeepsItOnUnlessTheGroupAllowsOff) {
    Tap(*toggles_[1]);
    changes_.clear();
    // The group refuses to be left with none on, and as the state does not change, no event is
    // sent either.
    Tap(*toggles_[1]);
    EXPECT_TRUE(toggles_[1]->isOn());
    EXPECT_TRUE(changes_.empty());
    group_->allowSwitchOff = true;
    Tap(*toggles_[1]);
    EXPECT_FALSE(group_->AnyTogglesOn());
}

TEST_F(ToggleGroupTest, CodeCanSetTogglesWithOrWithoutTheirActions) {
    toggles_[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes_.empty());
    toggles_[1]->SetIsOn(true); // no change, no action
    EXPECT_TRUE(changes_.empty());
    // Setting one without notice still counts for the group: toggle 1 is switched off, and both
    // changes are reported.
    toggles_[0]->SetIsOn(true);
    EXPECT_FALSE(toggles_[1]->isOn());
    EXPECT_EQ(changes_.size(), 2u);
}

TEST_F(ToggleGroupTest, ANonInteractableToggleIgnoresTaps) {
    toggles_[0]->SetInteractable(false);
    Tap(*toggles_[0]);
    EXPECT_FALSE(toggles_[0]->isOn());
}

TEST_F(UiTest, SliderFollowsTheFingerWithinItsRange) {
    Slider& slider = CreateSlider(root(), "Sensitivity");
    RectOf(slider).Place({0.0f, 0.0f}, {100.0f, 100.0f}, {400.0f, 56.0f});
    slider.minValue = 1.0f;
    slider.maxValue = 5.0f;
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The track runs from 100 to 500, so 300 is halfway: 1 + 0.5 * 4 = 3.
    EventSystem::PointerDown(0, Window({300.0f, 128.0f})); // the middle
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
    EventSystem::PointerMove(0, Window({900.0f, 140.0f})); // beyond the end
    EXPECT_FLOAT_EQ(slider.value(), 5.0f);
    EventSystem::PointerUp(0, Window({900.0f, 140.0f}));
    // One entry per change of value; lifting the finger adds none.
    EXPECT_EQ(values, (std::vector<float>{3.0f, 5.0f}));
    // The fill's right anchor is the value as a fraction of the range, so the maximum puts it at
    // 1.
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 1.0f);
    slider.wholeNumbers = true;
    // With whole numbers on, 2.4 is stored as 2.
    slider.SetValue(2.4f);
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);
}
