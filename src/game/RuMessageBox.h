#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Text.h"
#include "game/RuMsgBoxTypes.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

// The one modal message box. Callers use the static Show overloads and get the answer later
// through their handler; requests made while a box is up wait their turn in order. A request is
// never shown in the frame it is made: the box takes the first waiting one in its late update.
class RuMessageBox : public engine::Component {
public:
    struct RuMsgBoxMessage {
        std::string Title; // upper-cased
        std::string Message;
        RuMsgBoxType MsgType = RuMsgBoxType::OK;
        RuMsgBoxHandler CallBack; // may be empty
    };

    // Set when the panel is built; each must be there except ButtonAdvert and CountdownText.
    engine::Weak<engine::GameObject> PanelParent;
    engine::Weak<engine::GameObject> ScaleParent;
    engine::Weak<engine::ui::Text> TitleLabel;
    engine::Weak<engine::ui::Text> MainTextLabel;
    engine::Weak<engine::ui::Text> CountdownText;
    engine::Weak<engine::ui::Button> ButtonYes;
    engine::Weak<engine::ui::Button> ButtonNo;
    engine::Weak<engine::ui::Button> ButtonOk;
    engine::Weak<engine::ui::Button> ButtonAdvert;

    static void Show(const std::string& title, const std::string& text);
    static void Show(const std::string& title, const std::string& text, RuMsgBoxType kind);
    static void Show(const std::string& title, const std::string& text, RuMsgBoxType kind,
                     RuMsgBoxHandler handler);
    // Sets the countdown length for this and every later countdown box.
    static void Show(const std::string& title, const std::string& text, RuMsgBoxType kind,
                     RuMsgBoxHandler handler, float seconds);
    static bool IsShowingDialog();
    // Drops the current box without answering it.
    static void Close();
    // "title#text" from the publisher's service; anything after a second '#' is ignored.
    static void ShowOkDialogFromExternalRequest(const std::string& request);

    static RuMessageBox* Instance() { return instance; }
    static float CountdownSeconds() { return countdownSeconds; }

    const RuMsgBoxMessage* CurrentMessage() const {
        return currentMessage ? &*currentMessage : nullptr;
    }
    std::size_t QueuedCount() const { return messageQueue.size(); }
    float CountdownRemaining() const { return countdownRemaining; }
    // Logs the first missing widget.
    bool CheckConfiguration() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Enqueue(RuMsgBoxMessage message);
    void ShowNextWaiting();
    void ShowMessage(RuMsgBoxMessage message);
    void ShowWidgetsFor(RuMsgBoxType kind);
    void Answer(RuMsgBoxResponse response);
    void DropCurrent();
    void HandleBackKey();
    void StepCountdown();
    void AdvertAction();
    void WireButtons();

    static inline RuMessageBox* instance = nullptr;
    static inline float countdownSeconds = 10.0f;

    std::deque<RuMsgBoxMessage> messageQueue;
    std::optional<RuMsgBoxMessage> currentMessage;
    float countdownRemaining = 0.0f;
    // Counts the boxes shown, so a late video answer can tell whether its box is still up.
    std::uint64_t shownSerial_ = 0;
    // The panel's place on the stack of screens over the world: it takes the back key.
    engine::Weak<engine::ui::ModalScreen> screen_;
};
