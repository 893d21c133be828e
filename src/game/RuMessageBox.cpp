/*
 * Queues messages and shows them one at a time in a single box. The static Show calls only append
 * to the queue of the current instance; LateUpdate brings up the first message and drives the back
 * key and the countdown. A click, a back press or the end of the countdown leads to Answer, which
 * calls the handler and then shows the next message or hides the panel. DropCurrent moves on in
 * the same way but calls no handler. `shownSerial_` numbers the messages shown, so that late or
 * nested calls can tell whether theirs is still up.
 */
#include "game/RuMessageBox.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/ModalScreen.h"
#include "publisher/PublisherBridge.h"
#include "publisher/PublisherMessages.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kLog = "msgbox";
// Registered in Start and cleared in OnDestroy under this same name.
constexpr std::string_view kExternalRequest = "ShowOkDialogFromExternalRequest";

// Only ASCII letters change, so the bytes of Chinese (and any other UTF-8) text pass untouched.
std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The result has at least one part, as empty text gives one empty string. "A#B" gives two parts,
// and "A##B" three with an empty one in the middle.
std::vector<std::string> SplitAtHash(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '#')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// A widget that was never set or is already destroyed is skipped, which lets the optional ones be
// passed without a check.
void SetShown(const engine::Weak<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* found = object.get())
        found->SetActive(shown);
}

template <typename T>
void SetShown(const engine::Weak<T>& widget, bool shown) {
    if (T* found = widget.get())
        found->gameObject().SetActive(shown);
}

// What a box that cannot be shown answers at once.
RuMsgBoxResponse DefaultAnswer(RuMsgBoxType kind) {
    return kind == RuMsgBoxType::OK ? RuMsgBoxResponse::OK : RuMsgBoxResponse::YES;
}

void AnswerUnshown(const RuMsgBoxHandler& handler, RuMsgBoxType kind) {
    if (!handler)
        return;
    engine::log::Warning(kLog,
                         "RuMsgBox: Show() - Could not show message box so invoking function");
    handler(DefaultAnswer(kind));
}

} // namespace

void RuMessageBox::Show(const std::string& title, const std::string& text) {
    Show(title, text, RuMsgBoxType::OK);
}

void RuMessageBox::Show(const std::string& title, const std::string& text, RuMsgBoxType kind) {
    Show(title, text, kind, nullptr);
}

void RuMessageBox::Show(const std::string& title, const std::string& text, RuMsgBoxType kind,
                        RuMsgBoxHandler handler, float seconds) {
    // Shared by the boxes and read when a countdown comes up, so the overload without seconds uses
    // the value last set.
    countdownSeconds = seconds;
    Show(title, text, kind, std::move(handler));
}

void RuMessageBox::Show(const std::string& title, const std::string& text, RuMsgBoxType kind,
                        RuMsgBoxHandler handler) {
    if (!instance) {
        engine::log::Warning(kLog, "RuMsgBox: Show() - _Instance is null!!!");
        return;
    }
    // A box with missing widgets answers the caller at once, so code waiting for the handler can
    // go on.
    if (!instance->CheckConfiguration()) {
        AnswerUnshown(handler, kind);
        return;
    }
    // Nothing appears yet: the message waits for a LateUpdate with no other message up. Only the
    // title is put in capitals.
    instance->Enqueue({UpperAscii(title), text, kind, std::move(handler)});
}

bool RuMessageBox::IsShowingDialog() {
    if (!instance)
        return false;
    // A message that is still queued does not count as showing.
    if (instance->currentMessage)
        return true;
    engine::GameObject* panel = instance->PanelParent.get();
    return panel && panel->activeSelf();
}

void RuMessageBox::Close() {
    if (instance)
        instance->DropCurrent();
}

void RuMessageBox::ShowOkDialogFromExternalRequest(const std::string& request) {
    std::vector<std::string> parts = SplitAtHash(request);
    // Needs a title and a text; a request without '#' is ignored, and parts after the second are
    // left out.
    if (parts.size() >= 2)
        Show(parts[0], parts[1], RuMsgBoxType::OK);
}

bool RuMessageBox::CheckConfiguration() const {
    // ButtonAdvert and CountdownText are not in the list: a box without them still works, and the
    // code that uses them checks for null.
    const std::pair<bool, std::string_view> required[] = {
        {static_cast<bool>(PanelParent), "PanelParent"},
        {static_cast<bool>(ScaleParent), "ScaleParent"},
        {static_cast<bool>(TitleLabel), "TitleLabel"},
        {static_cast<bool>(MainTextLabel), "MainTextLabel"},
        {static_cast<bool>(ButtonYes), "ButtonYes"},
        {static_cast<bool>(ButtonNo), "ButtonNo"},
        {static_cast<bool>(ButtonOk), "ButtonOk"},
    };
    for (const auto& [present, name] : required) {
        if (!present) {
            engine::log::Warning(kLog, "RuMsgBox: {} is null", name);
            return false;
        }
    }
    return true;
}

void RuMessageBox::Awake() {
    instance = this;
}

void RuMessageBox::Start() {
    if (CheckConfiguration()) {
        WireButtons();
        // Stays null when the widgets are incomplete, hence the check in LateUpdate.
        screen_ = &engine::ui::ModalScreen::On(*PanelParent);
    }
    PublisherMessages::SetHandler(std::string(kExternalRequest), [](const std::string& request) {
        ShowOkDialogFromExternalRequest(request);
    });
}

void RuMessageBox::OnDestroy() {
    // If another box has taken over `instance` in its Awake, the pointer and the publisher handler
    // are now that box's and must stay.
    if (instance != this)
        return;
    instance = nullptr;
    PublisherMessages::ClearHandler(kExternalRequest);
}

void RuMessageBox::WireButtons() {
    // Buttons may live outside the box's own object and outlast it.
    engine::Weak<RuMessageBox> self(this);
    auto answer = [self](RuMsgBoxResponse response) {
        return [self, response] {
            if (RuMessageBox* box = self.get())
                box->Answer(response);
        };
    };
    ButtonYes->onClick.AddListener(answer(RuMsgBoxResponse::YES));
    ButtonNo->onClick.AddListener(answer(RuMsgBoxResponse::NO));
    ButtonOk->onClick.AddListener(answer(RuMsgBoxResponse::OK));
    if (ButtonAdvert)
        ButtonAdvert->onClick.AddListener([self] {
            if (RuMessageBox* box = self.get())
                box->AdvertAction();
        });
}

void RuMessageBox::LateUpdate() {
    if (!currentMessage) {
        // Returns after showing a message, so its countdown and back key start with the next
        // LateUpdate.
        if (!messageQueue.empty())
            ShowNextWaiting();
        return;
    }
    if (screen_ && screen_->TakeBackPress())
        HandleBackKey();
    // Checked again because the back key may just have cleared the message or brought up another.
    if (currentMessage && currentMessage->MsgType == RuMsgBoxType::COUNTDOWN)
        StepCountdown();
}

// A child pressing back means "no": an offer is declined rather than starting its video, and
// the headset countdown goes away without switching the headset mode on.
void RuMessageBox::HandleBackKey() {
    switch (currentMessage->MsgType) {
    case RuMsgBoxType::YES_NO:
    case RuMsgBoxType::ADVERT:
        Answer(RuMsgBoxResponse::NO);
        break;
    case RuMsgBoxType::OK:
        Answer(RuMsgBoxResponse::OK);
        break;
    case RuMsgBoxType::COUNTDOWN:
        DropCurrent();
        break;
    }
}

void RuMessageBox::StepCountdown() {
    countdownRemaining -= engine::Time::deltaTime();
    if (countdownRemaining <= 0.0f) {
        countdownRemaining = 0.0f;
        Answer(RuMsgBoxResponse::OK);
        return;
    }
    // Shows the nearest whole second, so 2.4 left reads as 2.
    if (engine::ui::Text* label = CountdownText.get())
        label->text = fmt::format("{}", std::lround(countdownRemaining));
}

void RuMessageBox::Enqueue(RuMsgBoxMessage message) {
    messageQueue.push_back(std::move(message));
}

void RuMessageBox::ShowNextWaiting() {
    RuMsgBoxMessage next = std::move(messageQueue.front());
    // Taken off the queue before it is shown, as ShowMessage may call the handler of a message it
    // cannot show, and that handler may queue another.
    messageQueue.pop_front();
    ShowMessage(std::move(next));
}

void RuMessageBox::ShowMessage(RuMsgBoxMessage message) {
    if (!CheckConfiguration()) {
        // A widget went away after the request was queued: no box is left on screen, and the
        // caller gets the same answer as one whose request found the box broken.
        currentMessage.reset();
        SetShown(PanelParent, false);
        AnswerUnshown(message.CallBack, message.MsgType);
        return;
    }
    currentMessage = std::move(message);
    // Gives each message shown its own number, which Answer and AdvertAction compare to see
    // whether their message is still the one on screen.
    ++shownSerial_;
    PanelParent->SetActive(true);
    TitleLabel->text = currentMessage->Title;
    MainTextLabel->text = currentMessage->Message;
    ShowWidgetsFor(currentMessage->MsgType);
}

void RuMessageBox::ShowWidgetsFor(RuMsgBoxType kind) {
    using enum RuMsgBoxType;
    // YES_NO shows Yes and No, ADVERT the video button and No, OK its one button, and COUNTDOWN
    // only the number.
    SetShown(ButtonYes, kind == YES_NO);
    SetShown(ButtonNo, kind == YES_NO || kind == ADVERT);
    SetShown(ButtonOk, kind == OK);
    SetShown(ButtonAdvert, kind == ADVERT);
    SetShown(CountdownText, kind == COUNTDOWN);
    if (kind != COUNTDOWN)
        return;
    // The full time is loaded as the box appears, so time spent in the queue does not count.
    countdownRemaining = countdownSeconds;
    if (engine::ui::Text* label = CountdownText.get())
        label->text = fmt::format("{}", countdownSeconds);
}

void RuMessageBox::Answer(RuMsgBoxResponse response) {
    if (!currentMessage)
        return;
    std::uint64_t answered = shownSerial_;
    // Copied because the handler may call Close, which destroys the current message and would take
    // the running function with it.
    RuMsgBoxHandler handler = currentMessage->CallBack;
    if (handler)
        handler(response);
    // A handler that closed the box itself has already moved on to the next one.
    if (shownSerial_ != answered || !currentMessage)
        return;
    // A handler that called Show has only queued its message, so the follow-up question comes up
    // here without the panel closing in between. If message 5 was closed by its handler and 6 is
    // up, the check above has already returned.
    if (!messageQueue.empty()) {
        ShowNextWaiting();
        return;
    }
    currentMessage.reset();
    SetShown(PanelParent, false);
}

// The dropped message's handler is not called, so a caller of Close gets no answer.
void RuMessageBox::DropCurrent() {
    currentMessage.reset();
    if (!messageQueue.empty())
        ShowNextWaiting();
    else
        SetShown(PanelParent, false);
}

void RuMessageBox::AdvertAction() {
    if (!currentMessage)
        return;
    // A weak reference, as the completion can arrive after the box is destroyed. A video not
    // watched to the end gives no answer and leaves the offer on screen.
    engine::Weak<RuMessageBox> self(this);
    std::uint64_t serial = shownSerial_;
    // The answer comes frames later; by then the box may be gone or showing another question.
    PublisherBridge::Send(
        "ADShowVideo", "ButtonAdvert_OnClick", 1, PublisherCompletion([self, serial](bool watched) {
            RuMessageBox* box = self.get();
            if (watched && box && box->currentMessage && box->shownSerial_ == serial)
                box->Answer(RuMsgBoxResponse::ADVERT);
        }));
}
