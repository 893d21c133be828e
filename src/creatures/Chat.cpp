/*
 * Runs the chat screen from opening to closing. OpenWith fixes the partner in chatting_, hides the
 * other controls and stops the player's; CloseChat undoes this from the states saved on opening,
 * so the two must come in pairs. ChatReceived adds the player's bubble, starts the delayed Reply
 * and raises the happiness without waiting for the answer. Partner sends lines and renames to the
 * creature the chat was opened with, or to TargetPony while the screen is closed.
 */
#include "creatures/Chat.h"

#include "creatures/ChatPanel.h"
#include "creatures/Creature.h"
#include "creatures/RefusedWords.h"
#include "creatures/RuAIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Text.h"
#include "game/motion/Scroller.h"
#include "player/RuFirstPersonController.h"

#include <algorithm>

namespace {

std::string NameOf(const RuAIController* creature) {
    if (!creature || !creature->creature || !creature->creature->CreatureName)
        return {};
    return *creature->creature->CreatureName;
}

std::string Described(const RuAIController* creature) {
    return creature ? NameOf(creature) : std::string("no creature");
}

// Prefers the controller on the given player object and falls back to the global instance when the
// object or its component is absent. Opening and closing both ask here, so the flag saved from one
// controller goes back to the same one as long as neither changes meanwhile.
RuFirstPersonController* ControllerOf(engine::GameObject* player) {
    if (player)
        if (auto* controller = player->GetComponent<RuFirstPersonController>())
            return controller;
    return RuFirstPersonController::Instance;
}

// Each creature has its own film camera, so the image gets that camera's target texture anew on
// every opening. With show false only the camera is switched off; the image keeps the texture it
// had.
void ShowFilm(RuAIController& creature, bool show, engine::ui::RawImage* image) {
    engine::GameObject* camera = creature.RenderTextureCamera;
    if (!camera)
        return;
    camera->SetActive(show);
    if (!show || !image)
        return;
    if (auto* lens = camera->GetComponent<engine::Camera>())
        image->texture = lens->targetTexture();
}

} // namespace

namespace {

int GlobalDraw(int min, int max) {
    return engine::Random::Range(min, max);
}

} // namespace

void Chat::Start() {
    if (!badWordsFile) {
        engine::log::Warning("chat", "no refused-word list: every new name is allowed");
        return;
    }
    badWords = RefusedWords::Parse(*badWordsFile);
    engine::log::Info("chat", "{} refused words loaded", badWords.size());
}

void Chat::Update() {
    // IsOpen has to come first: it also proves that chatScreen is not null before the dereference.
    if (IsOpen() && engine::ui::ModalScreen::On(*chatScreen).TakeBackPress())
        ToggleChat();
}

bool Chat::IsOpen() const {
    return chatScreen && chatScreen->activeSelf();
}

RuAIController* Chat::Partner() const {
    return IsOpen() ? chatting_.get() : TargetPony;
}

void Chat::ChatReceived(std::string line) {
    if (inputField)
        inputField->SetText("");
    if (line.empty())
        return;
    RuAIController* creature = Partner();
    engine::log::Info("chat", "the player says \"{}\" to {}", line, Described(creature));
    AddBubble(PlayerChatPanelPrefab, std::string(playerTitle), line);
    StartRoutine(Reply(line, creature));
    StartRoutine(ScrollAtEndOfFrame());
    if (!creature || !creature->creature)
        return;
    Creature& record = *creature->creature;
    // A line at 0.97 would give 1.02 and is held at 1.0. Empty lines have returned above and earn
    // nothing.
    record.SetHappiness(std::min(record.Happiness() + happinessPerLine, 1.0f));
    engine::log::Info("chat", "{}'s happiness is now {:.2f}{}", NameOf(creature),
                      record.Happiness(), record.Happiness() >= 1.0f ? " (full)" : "");
}

// The parameters are taken by value because the body goes on after ChatReceived has returned, when
// a reference to its line would dangle. The reply is chosen before the wait but the name is read
// after it, so a rename within that second already shows in the bubble's title.
engine::Routine Chat::Reply(std::string line, engine::Weak<RuAIController> creature) {
    // A line may come before the first frame; the global generator answers then.
    const std::string reply =
        ChatReplies::Choose(line, draw ? draw : ChatReplies::Draw(GlobalDraw));
    const double asked = engine::Time::time();
    co_await engine::WaitForSeconds{replyDelaySeconds};
    // The creature may be gone by now; the answer still shows, untitled.
    const std::string name = NameOf(creature.get());
    engine::log::Info("chat", "{} answers \"{}\" ({:.2f} s after the line)",
                      name.empty() ? "the creature" : name, reply, engine::Time::time() - asked);
    AddBubble(PonyChatPanelPrefab, ChatReplies::UpperAscii(name), reply);
    co_await engine::EndOfFrame{};
    if (scroll)
        scroll->Scroll();
}

engine::Routine Chat::ScrollAtEndOfFrame() {
    // Waiting for the end of the frame lets the scroll come after the bubble that was added in
    // this frame.
    co_await engine::EndOfFrame{};
    if (scroll)
        scroll->Scroll();
}

void Chat::AddBubble(const std::string& prefab, const std::string& title, const std::string& text) {
    if (!chatHolder)
        return;
    engine::GameObject* bubble = engine::Resources::Instantiate(prefab, chatHolder);
    ChatPanel* panel = bubble ? bubble->GetComponent<ChatPanel>() : nullptr;
    // A template that builds an object without a ChatPanel counts as missing too. Its object is
    // destroyed so that no blank row stays in the list.
    if (!panel) {
        engine::log::Warning("chat", "no chat bubble template \"{}\"; the line is not shown",
                             prefab);
        if (bubble)
            engine::Destroy(bubble);
        return;
    }
    if (panel->Title)
        panel->Title->text = title;
    if (panel->Text)
        panel->Text->text = text;
}

void Chat::ToggleChat() {
    if (IsOpen())
        CloseChat();
    else
        OpenWith(TargetPony);
}

void Chat::OpenWith(RuAIController* creature) {
    // Set before the screen is shown, since Partner reads chatting_ as soon as IsOpen turns true.
    // A null creature still opens the screen: lines are then answered without a title and no
    // happiness changes.
    chatting_ = creature;
    if (PonyName && !creature)
        PonyName->text.clear(); // not the name of the last chat
    if (creature) {
        ShowFilm(*creature, true, filmImage);
        if (PonyName)
            PonyName->text = ChatReplies::UpperAscii(NameOf(creature));
        creature->Chatting = true;
    }
    if (chatScreen)
        chatScreen->SetActive(true);
    HideControls();
    // Whatever had switched the controls off before keeps them off after the chat.
    if (RuFirstPersonController* controller = ControllerOf(player)) {
        controlsBefore_ = controller->controlsEnabled;
        controller->controlsEnabled = false;
    }
    if (inputField)
        engine::ui::EventSystem::SetSelected(inputField);
    engine::log::Info("chat", "chat opened with {}", Described(creature));
}

void Chat::CloseChat() {
    // The creature may have been destroyed during the chat. Its camera and Chatting flag are
    // skipped then, while the screen still closes and the controls still come back.
    RuAIController* creature = chatting_.get();
    if (creature) {
        ShowFilm(*creature, false, filmImage);
        creature->Chatting = false;
    }
    chatting_.reset();
    if (chatScreen)
        chatScreen->SetActive(false);
    RestoreControls();
    if (RuFirstPersonController* controller = ControllerOf(player))
        controller->controlsEnabled = controlsBefore_;
    engine::log::Info("chat", "chat closed with {}", Described(creature));
}

// HideControls and RestoreControls match this list to shownBefore_ by position, so the order must
// stay the same between the two calls. Controls that are gone stay in as null, which keeps the
// places of those after them.
std::vector<engine::GameObject*> Chat::HiddenControls() const {
    std::vector<engine::GameObject*> controls = {ControlsUI.get(), Inventory.get(),
                                                 PonyInteract.get(), popupVideo.get()};
    for (const auto& corner : hudCorner)
        controls.push_back(corner.get());
    return controls;
}

void Chat::HideControls() {
    const auto controls = HiddenControls();
    shownBefore_.assign(controls.size(), true);
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (engine::GameObject* object = controls[i]) {
            shownBefore_[i] = object->activeSelf();
            object->SetActive(false);
        }
}

void Chat::RestoreControls() {
    const auto controls = HiddenControls();
    // The second bound covers a list that grew while the chat was open: the added controls have no
    // saved state and are left as they are.
    for (std::size_t i = 0; i < controls.size() && i < shownBefore_.size(); ++i)
        if (engine::GameObject* object = controls[i])
            object->SetActive(shownBefore_[i]);
}

void Chat::ChangeCreatureName() {
    const std::string name = creatureInputField ? creatureInputField->text() : std::string();
    RuAIController* creature = Partner();
    // A rename needs a name that is not empty, no refused word in it, and a creature with a record
    // to hold it. The record keeps the name as typed; only the label is put in capitals.
    if (!name.empty() && ProfanityCheck(name) && creature && creature->creature) {
        const std::string was = NameOf(creature);
        creature->creature->CreatureName = name;
        if (PonyName)
            PonyName->text = ChatReplies::UpperAscii(name);
        engine::log::Info("chat", "renamed {} to {}", was, name);
    } else {
        engine::log::Info("chat", "the name \"{}\" is refused; {} keeps its name", name,
                          Described(creature));
        ResetCreatureText();
    }
    if (creatureInputField)
        creatureInputField->SetTextWithoutNotify("");
}

// True means the text is allowed. A refused word counts even inside a longer one, and badWords
// must hold lower-case words because only the text is lowered here. Empty entries are skipped,
// since an empty string is found in every text and would refuse every name.
bool Chat::ProfanityCheck(std::string_view text) const {
    const std::string lowered = ChatReplies::LowerAscii(text);
    return std::none_of(badWords.begin(), badWords.end(), [&lowered](const std::string& word) {
        return !word.empty() && lowered.find(word) != std::string::npos;
    });
}

void Chat::ResetCreatureText() {
    const std::string text = ChatReplies::UpperAscii(NameOf(Partner()));
    if (PonyName)
        PonyName->text = text;
    engine::log::Info("chat", "Reset creature text {}", text);
}
