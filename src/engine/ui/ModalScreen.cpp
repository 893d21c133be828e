/*
 * Keeps one shared list of the enabled screens and gives each back press to at most one caller.
 * OnEnable and OnDisable maintain the list, and Topmost searches it on demand, so a changed layer
 * takes effect at the next query. Both Take methods check who may have the press before
 * ClaimBackPress marks the current poll as used.
 */
#include "engine/ui/ModalScreen.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

namespace engine::ui {

namespace {

struct Stack {
    std::vector<ModalScreen*> up;
    std::uint64_t nextOrder = 0;
    // The input poll whose back press has been handed out (a press is down for one poll).
    std::uint64_t backTakenAtPoll = 0;
};

Stack& State() {
    static Stack stack;
    return stack;
}

} // namespace

ModalScreen& ModalScreen::On(GameObject& root) {
    if (ModalScreen* existing = root.GetComponent<ModalScreen>())
        return *existing;
    ModalScreen& added = root.AddComponent<ModalScreen>();
    // The canvas order is copied only when the marker is created; an existing marker returns
    // earlier with its layer untouched.
    if (const Canvas* canvas = root.GetComponentInParent<Canvas>())
        added.layer = canvas->sortingOrder;
    return added;
}

void ModalScreen::OnEnable() {
    Stack& stack = State();
    // The counter only grows, so a screen hidden and shown again ranks above others on its layer.
    shownOrder_ = ++stack.nextOrder;
    stack.up.push_back(this);
}

void ModalScreen::OnDisable() {
    std::erase(State().up, this);
}

bool ModalScreen::IsTopmost() const {
    return Topmost() == this;
}

bool ModalScreen::TakeBackPress() {
    // The order of the operands matters: claiming first would use up the press even when this
    // screen is not the topmost.
    return IsTopmost() && ClaimBackPress();
}

bool ModalScreen::AnyUp() {
    return !State().up.empty();
}

ModalScreen* ModalScreen::Topmost() {
    const std::vector<ModalScreen*>& up = State().up;
    auto top =
        std::max_element(up.begin(), up.end(), [](const ModalScreen* a, const ModalScreen* b) {
            return a->layer != b->layer ? a->layer < b->layer : a->shownOrder_ < b->shownOrder_;
        });
    return top == up.end() ? nullptr : *top;
}

bool ModalScreen::TakeWorldBackPress() {
    return !AnyUp() && ClaimBackPress();
}

bool ModalScreen::ClaimBackPress() {
    if (!Input::GetKeyDown(Key::Escape))
        return false;
    Stack& stack = State();
    if (stack.backTakenAtPoll == Input::PollCount())
        return false;
    stack.backTakenAtPoll = Input::PollCount();
    return true;
}

} // namespace engine::ui
