/*
 * Shows a multiplication with one right and three wrong choices, and runs a callback on the right
 * one. Ask keeps the callback, draws a question and shows either that or the lock; Choose then
 * passes, asks anew or locks. Update takes the back key and watches for the end of the lock. The
 * count of wrong answers is shared by all gates of a run, while the start of the lock sits in the
 * preference store. The panel must be set before Ask or Close is called; the texts and choice
 * buttons may be null.
 */
#include "game/parent/ParentalGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/WallClock.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Widgets.h"
#include "game/parent/ParentLook.h"
#include "game/parent/ParentSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace ui = engine::ui;
using engine::GameObject;
using engine::WallClock;

namespace {

constexpr const char* kLog = "parent";
constexpr glm::vec2 kCardSize{960.0f, 620.0f};
constexpr glm::vec4 kChoice{0.30f, 0.62f, 0.94f, 1.0f};
constexpr glm::vec4 kWrong{0.80f, 0.30f, 0.25f, 1.0f};
constexpr int kSmallest = 3;
constexpr int kLargest = 9;

// Wrong answers in a row, over every gate of the run: closing the gate and opening it again,
// or meeting it in another scene, does not give three more tries.
int wrongInARow = 0;

// The store holds the moment the lock began, not its end. The result is empty when the text does
// not parse as a time.
std::optional<WallClock::TimePoint> LockedAt() {
    return WallClock::Parse(engine::Preferences::GetString(ParentSettings::gateLockedKey, ""));
}

} // namespace

std::string ParentalGate::ChineseNumber(int value) {
    static constexpr const char* digits[] = {"零", "一", "二", "三", "四",
                                             "五", "六", "七", "八", "九"};
    if (value < 0 || value > 99)
        return std::to_string(value);
    if (value < 10)
        return digits[value];
    const int tens = value / 10;
    const int ones = value % 10;
    // The tens digit is left out when it is 1 and the ones digit when it is 0: 12 gives 十二, 20
    // gives 二十 and 81 gives 八十一.
    return std::string(tens == 1 ? "" : digits[tens]) + "十" + (ones == 0 ? "" : digits[ones]);
}

std::string ParentalGate::Question::Text() const {
    return ChineseNumber(left) + "乘" + ChineseNumber(right) + "等于几？";
}

// Both halves must go: the count lives in memory and the lock in the store, so clearing one would
// leave the other in force.
void ParentalGate::ResetTries() {
    wrongInARow = 0;
    engine::Preferences::DeleteKey(ParentSettings::gateLockedKey);
}

void ParentalGate::Ask(std::string_view reason, std::function<void()> passed) {
    // A second Ask replaces the callback of the first, which then never runs.
    passed_ = std::move(passed);
    if (reasonText)
        reasonText->text = std::string(reason);
    NewQuestion();
    if (IsLocked())
        ShowLocked();
    else
        ShowQuestion();
    // ShowQuestion sets only the colour of the status line, so its words are set here. While
    // locked, the words from ShowLocked must stay.
    if (statusText && !IsLocked())
        statusText->text = "请大人回答";
    panel->SetActive(true);
    engine::log::Info(kLog, "parental gate shown ({}){}", reason,
                      IsLocked() ? ": locked after three wrong answers" : "");
}

void ParentalGate::Close() {
    // Dropped so that a right answer in a later showing cannot run the callback of this one.
    passed_ = nullptr;
    if (IsOpen())
        engine::log::Info(kLog, "parental gate closed");
    panel->SetActive(false);
}

bool ParentalGate::IsOpen() const {
    return panel && panel->activeSelf();
}

bool ParentalGate::IsLocked() const {
    const auto at = LockedAt();
    if (!at)
        return false;
    const auto now = WallClock::Now();
    // A clock set back does not end the lock early: it starts again from now.
    if (now < *at) {
        // Locked at 12:00 and set back to 11:00, the gate opens at 11:01 instead of staying shut
        // for over an hour. This makes a const query write to the store.
        engine::Preferences::SetString(ParentSettings::gateLockedKey, WallClock::Format(now));
        return true;
    }
    // At exactly 60 seconds the lock is over. The old time stays in the store and simply no longer
    // counts.
    return now - *at < lockTime;
}

// Searches by value, which finds the one right place because NewQuestion keeps the product out of
// the wrong choices.
std::size_t ParentalGate::RightChoice() const {
    const auto found =
        std::find(question_.choices.begin(), question_.choices.end(), question_.Answer());
    return static_cast<std::size_t>(found - question_.choices.begin());
}

void ParentalGate::Choose(std::size_t index) {
    // A press that comes while the gate is closed or locked is dropped, so it neither passes nor
    // adds to the wrong answers.
    if (!IsOpen() || index >= question_.choices.size() || IsLocked())
        return;
    if (question_.choices[index] == question_.Answer()) {
        wrongInARow = 0;
        engine::log::Info(kLog, "parental gate passed");
        // The callback is moved out and the panel hidden before the call. The callback may
        // therefore call Ask again without its new callback being cleared or its panel hidden
        // afterwards, and no member is touched once it returns.
        std::function<void()> passed = std::move(passed_);
        passed_ = nullptr;
        panel->SetActive(false);
        if (passed)
            passed();
        return;
    }
    ++wrongInARow;
    engine::log::Info(kLog, "parental gate: a wrong answer ({} of {})", wrongInARow,
                      wrongAnswersBeforeLock);
    if (wrongInARow >= wrongAnswersBeforeLock) {
        Lock();
        return;
    }
    NewQuestion();
    ShowQuestion();
    // Comes after ShowQuestion, which would otherwise put the status colour back to the soft ink.
    if (statusText) {
        statusText->text = "不对哦，换一道题再试试";
        statusText->color = kWrong;
    }
}

void ParentalGate::Lock() {
    // The count starts over, so three fresh tries follow once the lock ends.
    wrongInARow = 0;
    engine::Preferences::SetString(ParentSettings::gateLockedKey,
                                   WallClock::Format(WallClock::Now()));
    engine::log::Info(kLog, "parental gate locked for {} seconds after {} wrong answers",
                      lockTime.count(), wrongAnswersBeforeLock);
    ShowLocked();
}

void ParentalGate::NewQuestion() {
    std::uniform_int_distribution<int> factor(kSmallest, kLargest);
    const Question previous = question_;
    // Draws again only for the same pair in the same order: after 7 and 8, the pair 8 and 7 may
    // follow. The first question has nothing to avoid, since the initial 0 and 0 lie outside the
    // range.
    do {
        question_.left = factor(random_);
        question_.right = factor(random_);
    } while (question_.left == previous.left && question_.right == previous.right);
    const int a = question_.left;
    const int b = question_.right;
    // Near misses an adult tells apart at once: a neighbouring row of the table, the sum.
    std::vector<int> wrong;
    // For 7 and 8 this gives 64, 48, 63, 49, 15, 66 and 46. At least three must survive the
    // filter, because wrong[0] to wrong[2] are read unchecked below. Unequal factors always leave
    // four from the neighbouring rows; the tightest case, 3 and 3, leaves just 12, 6 and 19. A
    // range reaching down to 1 would break this, as 1 and 1 leaves only 2 and 11.
    for (int candidate :
         {(a + 1) * b, (a - 1) * b, a * (b + 1), a * (b - 1), a + b, a * b + 10, a * b - 10})
        if (candidate > 0 && candidate != a * b &&
            std::find(wrong.begin(), wrong.end(), candidate) == wrong.end())
            wrong.push_back(candidate);
    // This shuffle decides which three wrong numbers are used; the one below decides where the
    // right one stands.
    std::shuffle(wrong.begin(), wrong.end(), random_);
    question_.choices = {a * b, wrong[0], wrong[1], wrong[2]};
    std::shuffle(question_.choices.begin(), question_.choices.end(), random_);
}

void ParentalGate::ShowQuestion() {
    showingLock_ = false;
    if (questionText)
        questionText->text = question_.Text();
    for (std::size_t i = 0; i < choiceButtons.size(); ++i) {
        ui::Button* button = choiceButtons[i];
        if (!button)
            continue;
        // ShowLocked switches the buttons off, so each one is switched on again here.
        button->gameObject().SetActive(true);
        if (auto* caption = button->gameObject().GetComponentInChildren<ui::Text>(true))
            caption->text = std::to_string(question_.choices[i]);
    }
    if (statusText)
        statusText->color = ParentLook::softInk;
}

void ParentalGate::ShowLocked() {
    // Records what is on the screen, while IsLocked tells what the clock says. Update compares the
    // two.
    showingLock_ = true;
    if (questionText)
        questionText->text = "答错三次了";
    for (ui::Button* button : choiceButtons)
        if (button)
            button->gameObject().SetActive(false);
    if (statusText) {
        statusText->text = "请一分钟后再试";
        statusText->color = kWrong;
    }
}

void ParentalGate::Update() {
    if (!IsOpen())
        return;
    if (ui::ModalScreen::On(*panel).TakeBackPress()) {
        Close();
        return;
    }
    // Nothing signals the end of the lock, so it is polled. The flag is tested first, which keeps
    // the stored time from being read every frame while a question is up.
    if (showingLock_ && !IsLocked()) {
        engine::log::Info(kLog, "parental gate open again: a new question");
        NewQuestion();
        ShowQuestion();
        if (statusText)
            statusText->text = "请大人回答";
    }
}

ParentalGate& ParentalGate::Build(engine::Scene& scene) {
    ParentLook::Screen screen = ParentLook::Build(scene, "Parental Gate", sortingOrder, kCardSize,
                                                  "家长验证 For grown-ups", ParentLook::parentBand);
    // The gate sits on the canvas object, not on the panel it hides, and its listeners hold a
    // reference to it.
    auto& gate = screen.canvas->gameObject().AddComponent<ParentalGate>();
    gate.panel = screen.panel;
    GameObject& card = *screen.card;
    gate.closeButton = &ParentLook::ColouredButton(*screen.band, "GateClose", "关闭",
                                                   ParentLook::close, ParentLook::white, 34.0f);
    ui::RectOf(*gate.closeButton).Place({1.0f, 0.5f}, {-12.0f, 0.0f}, {150.0f, 64.0f});
    gate.closeButton->onClick.AddListener([&gate] { gate.Close(); });
    gate.reasonText = &ParentLook::Label(card, "Reason", "", 32.0f, ParentLook::softInk);
    ui::RectOf(*gate.reasonText).Place({0.5f, 1.0f}, {0.0f, -130.0f}, {880.0f, 50.0f});
    gate.questionText = &ParentLook::Label(card, "Question", "", 64.0f, ParentLook::ink);
    ui::RectOf(*gate.questionText).Place({0.5f, 1.0f}, {0.0f, -200.0f}, {880.0f, 90.0f});
    for (std::size_t i = 0; i < gate.choiceButtons.size(); ++i) {
        ui::Button& choice = ParentLook::ColouredButton(card, fmt::format("Gate{}", i + 1), "",
                                                        kChoice, ParentLook::white, 64.0f);
        // The centres fall at -330, -110, 110 and 330; with buttons 190 wide, 30 stays free
        // between neighbours.
        const float x = -330.0f + 220.0f * static_cast<float>(i);
        ui::RectOf(choice).Place({0.5f, 0.0f}, {x, 110.0f}, {190.0f, 150.0f});
        // The index is captured by value, since the loop variable changes and is gone when the
        // button is pressed.
        choice.onClick.AddListener([&gate, i] { gate.Choose(i); });
        gate.choiceButtons[i] = &choice;
    }
    gate.statusText = &ParentLook::Label(card, "Status", "", 30.0f, ParentLook::softInk);
    ui::RectOf(*gate.statusText).Place({0.5f, 0.0f}, {0.0f, 40.0f}, {880.0f, 50.0f});
    // Read once while building: setting the option later adds no button to a gate that already
    // exists.
    if (scriptAnswers) {
        // Invisible and out of the pointer's way: only a script presses it, by name.
        ui::Button& answer = ui::CreateButton(card, "GateAnswer", "");
        answer.gameObject().GetComponent<ui::Image>()->color = glm::vec4(0.0f);
        answer.gameObject().GetComponent<ui::Image>()->raycastTarget = false;
        ui::RectOf(answer).Place({0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f});
        answer.onClick.AddListener([&gate] {
            engine::log::Info(kLog, "parental gate: the script's answer");
            // Goes through Choose like a real press, so the lock holds for scripts too.
            gate.Choose(gate.RightChoice());
        });
    }
    return gate;
}
