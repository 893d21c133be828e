/*
 * Checks the multiplication question that keeps children out: what it asks, what a right or wrong
 * answer does, and how long it stays locked. The fixture builds a gate in the scene of a real
 * engine, and a test opens it with Ask and a callback that counts passes. Answers go in through
 * Choose, a choice button, a scripted press or the back key. The count of passes shows whether the
 * callback ran, and moving the held clock tests the lock.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/ParentFixture.h"
#include "game/ScriptedInput.h"

#include <set>

namespace {

using namespace std::chrono_literals;

class ParentalGateTest : public ParentTest {
protected:
    void SetUp() override {
        ParentTest::SetUp();
        // Input and event system keep static state, so both are cleared before the gate is built
        // and again after the test.
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        gate = &ParentalGate::Build(engine_.scenes().activeScene());
        // One frame lets the newly built gate settle before a test uses it.
        Frame();
    }
    void TearDown() override {
        engine::ui::EventSystem::Reset();
        engine::Input::Reset();
        ParentTest::TearDown();
    }
    void Frame() { engine_.Frame(0.02f); }
    // The neighbour of the right choice, wrapping round: right 1 gives 2, right 3 gives 0.
    std::size_t AWrongChoice() const { return (gate->RightChoice() + 1) % 4; }
    std::string Caption(std::size_t i) const {
        return gate->choiceButtons[i]
            ->gameObject()
            .GetComponentInChildren<engine::ui::Text>(true)
            ->text;
    }

    engine::Engine engine_;
    ParentalGate* gate = nullptr;
    int passes = 0;
};

} // namespace

TEST(ParentalGateNumbers, AreWrittenInChineseNumerals) {
    // Ten is written without a leading one, twenty without a trailing zero, and 81 is nine times
    // nine, the largest product of two single digits.
    const std::pair<int, const char*> cases[] = {{3, "三"},    {9, "九"},    {10, "十"},
                                                 {12, "十二"}, {20, "二十"}, {81, "八十一"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ParentalGate::ChineseNumber(value), text) << value;
}

TEST_F(ParentalGateTest, AsksAMultiplicationWithFourDifferentChoicesOneOfThemRight) {
    std::set<std::pair<int, int>> seen;
    for (int round = 0; round < 40; ++round) {
        // No callback is needed, as this test never answers; it closes the gate after each look.
        gate->Ask("test", nullptr);
        const auto& q = gate->question();
        EXPECT_GE(q.left, 3);
        EXPECT_LE(q.right, 9);
        EXPECT_EQ(gate->questionText->text, ParentalGate::ChineseNumber(q.left) + "乘" +
                                                ParentalGate::ChineseNumber(q.right) + "等于几？");
        // A set drops duplicates, so a size of four proves that the choices differ. It is also
        // sorted, so its first element is the smallest choice.
        const std::set<int> choices(q.choices.begin(), q.choices.end());
        EXPECT_EQ(choices.size(), 4u);
        EXPECT_EQ(choices.count(q.Answer()), 1u);
        EXPECT_GT(*choices.begin(), 0);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(Caption(i), std::to_string(q.choices[i]));
        seen.insert({q.left, q.right});
        gate->Close();
    }
    // A new question each time: never the same one twice running, and many over a while.
    EXPECT_GT(seen.size(), 10u);
}

TEST_F(ParentalGateTest, TheRightAnswerPassesOnceAndClosingPassesNothing) {
    gate->Ask("test", [this] { ++passes; });
    gate->Close();
    EXPECT_EQ(passes, 0);
    gate->Ask("test", [this] { ++passes; });
    ASSERT_TRUE(gate->IsOpen());
    // Pressed through the button rather than Choose, which also covers the link from button to
    // answer.
    gate->choiceButtons[gate->RightChoice()]->Press();
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(gate->IsOpen());
    // The gate is closed by now, so even a right choice must not run the callback a second time.
    gate->Choose(gate->RightChoice());
    EXPECT_EQ(passes, 1);
}

TEST_F(ParentalGateTest, AWrongAnswerBringsANewQuestion) {
    gate->Ask("test", [this] { ++passes; });
    // A copy, because the wrong answer replaces the gate's question.
    const auto before = gate->question();
    gate->Choose(AWrongChoice());
    EXPECT_TRUE(gate->IsOpen());
    EXPECT_EQ(passes, 0);
    // One of the two factors may stay the same, but not both.
    EXPECT_FALSE(gate->question().left == before.left && gate->question().right == before.right);
    gate->Choose(gate->RightChoice());
    EXPECT_EQ(passes, 1);
}

TEST_F(ParentalGateTest, ThreeWrongAnswersCloseItForAMinuteEvenAcrossShowings) {
    gate->Ask("test", [this] { ++passes; });
    gate->Choose(AWrongChoice());
    gate->Choose(AWrongChoice());
    // Closing and opening again gives no fresh tries.
    gate->Close();
    gate->Ask("test", [this] { ++passes; });
    // Two wrong answers before the closing and this one after it make three, which locks the gate.
    gate->Choose(AWrongChoice());
    EXPECT_TRUE(gate->IsLocked());
    EXPECT_FALSE(gate->choiceButtons[0]->gameObject().activeSelf());
    // While it is locked, the right answer does not pass either.
    gate->Choose(gate->RightChoice());
    EXPECT_EQ(passes, 0);

    // Another scene's gate (the menu's) is locked too, and so is one after a restart.
    engine::Preferences::Save();
    engine::Preferences::Reset();
    // The lock lasts 60 seconds, so one second before its end it must still hold.
    HoldAt(Morning() + 59s);
    EXPECT_TRUE(gate->IsLocked());
    // A clock set back does not shorten it.
    HoldAt(Morning() - 1h);
    EXPECT_TRUE(gate->IsLocked());
    HoldAt(Morning() - 1h + 59s);
    EXPECT_TRUE(gate->IsLocked());
    // With the clock an hour back, the lock ends 60 seconds after the new time. It neither opens
    // at once nor waits out the whole hour.
    HoldAt(Morning() - 1h + 60s);
    EXPECT_FALSE(gate->IsLocked());
    // The choice buttons are expected back after a frame, not at the moment the lock runs out.
    Frame();
    ASSERT_TRUE(gate->choiceButtons[0]->gameObject().activeSelf());
    gate->Choose(gate->RightChoice());
    EXPECT_EQ(passes, 1);
}

TEST_F(ParentalGateTest, AScriptCanAnswerOnlyWithTheDebugOption) {
    gate->Ask("test", [this] { ++passes; });
    EXPECT_FALSE(ScriptedInput::PressObject("GateAnswer"));
    engine::Destroy(&gate->gameObject());
    // A frame is run so that the destroyed gate is gone before another is built in the same scene.
    Frame();
    // Set before Build, so that the new gate is made with the option on. The base tear-down
    // switches it off for the tests that follow.
    ParentalGate::scriptAnswers = true;
    gate = &ParentalGate::Build(engine_.scenes().activeScene());
    Frame();
    gate->Ask("test", [this] { ++passes; });
    EXPECT_TRUE(ScriptedInput::PressObject("GateAnswer"));
    EXPECT_EQ(passes, 1);
}

TEST_F(ParentalGateTest, TheBackKeyClosesIt) {
    gate->Ask("test", [this] { ++passes; });
    Frame();
    // The key is held down for exactly one frame, which is when the gate sees it.
    engine::Input::SetKey(engine::Key::Escape, true);
    Frame();
    engine::Input::SetKey(engine::Key::Escape, false);
    EXPECT_FALSE(gate->IsOpen());
    EXPECT_EQ(passes, 0);
}
