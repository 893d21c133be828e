#pragma once

#include "engine/core/Component.h"

#include <array>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

// The parental gate: a multiplication of two numbers written in Chinese numerals (七乘八等于几？)
// with four big choices, which a young child cannot answer and a grown-up answers at once. It
// stands before what is meant for grown-ups (the parent's corner, the pages that leave the
// game, play past the daily limit). Each showing, and each wrong answer, brings a new question;
// three wrong answers in a row close it for a minute of the wall clock, across scenes and runs.
// Choices are named "Gate1" ... "Gate4", the close button "GateClose". Only with the debug
// option `scriptAnswers` is there a "GateAnswer" button, the right answer, for input scripts.
class ParentalGate : public engine::Component {
public:
    static constexpr int sortingOrder = 90;
    static constexpr int wrongAnswersBeforeLock = 3;
    static constexpr std::chrono::seconds lockTime{60};
    // Set from the command line before the scenes are built.
    static inline bool scriptAnswers = false;

    struct Question {
        int left = 0;
        int right = 0;
        std::array<int, 4> choices{};
        int Answer() const { return left * right; }
        // "七乘八等于几？"
        std::string Text() const;
    };

    engine::GameObject* panel = nullptr;
    engine::ui::Text* reasonText = nullptr;
    engine::ui::Text* questionText = nullptr;
    engine::ui::Text* statusText = nullptr;
    std::array<engine::ui::Button*, 4> choiceButtons{};
    engine::ui::Button* closeButton = nullptr;

    // Shows the gate for `reason` (shown above the question); `passed` runs once, on the right
    // answer. Closing the gate runs nothing.
    void Ask(std::string_view reason, std::function<void()> passed);
    // The choice at `index` (0 to 3).
    void Choose(std::size_t index);
    void Close();
    bool IsOpen() const;
    bool IsLocked() const;
    const Question& question() const { return question_; }
    // The index of the right choice (for tests; scripts use GateAnswer).
    std::size_t RightChoice() const;

    void Update() override;

    // A Chinese numeral, for 0 to 99 ("九", "十二", "八十一").
    static std::string ChineseNumber(int value);
    // Forgets wrong answers and the lock (tests).
    static void ResetTries();

    static ParentalGate& Build(engine::Scene& scene);

private:
    void NewQuestion();
    void ShowQuestion();
    void ShowLocked();
    void Lock();

    Question question_;
    std::function<void()> passed_;
    std::mt19937 random_{std::random_device{}()};
    bool showingLock_ = false;
};
