/*
 * Gathers key, button and mouse events as they arrive and turns them into named input once per
 * poll. The event methods record both what is held and what was pressed since the last poll; Poll
 * reports the two together and then clears the presses and the mouse travel. Fly goes another way:
 * it is switched in Input's code-held state at the moment of the press.
 */
#include "engine/input/DesktopInput.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/ModalScreen.h"

namespace engine {

DesktopInput::DesktopInput() {
    Input::MarkUnbounded("Mouse X");
    Input::MarkUnbounded("Mouse Y");
}

DesktopInput::~DesktopInput() {
    // Input keeps a plain pointer to the device, which must not outlive it.
    Input::RemoveDevice(this);
}

void DesktopInput::KeyChanged(Key key, bool down) {
    // Read before the new state is stored, so a repeated down event for a held key is no new press
    // and cannot switch Fly back.
    bool wasDown = Held(key);
    keys_[static_cast<std::size_t>(key)] = down;
    if (key == Key::Escape && !down)
        escapeFreedPointer_ = false;
    if (!down || wasDown)
        return;
    // The Escape that lets a captured pointer go means "give me the mouse", not "back": it
    // must not also close a screen, leave the headset mode or ask to quit.
    if (key == Key::Escape && captured_) {
        SetPointerCaptured(false);
        escapeFreedPointer_ = true;
        return;
    }
    // A key pressed and released between two polls must still report its press.
    tapped_[static_cast<std::size_t>(key)] = true;
    if (key == Key::V && !ui::EventSystem::IsTextEntryFocused() && !ui::ModalScreen::AnyUp())
        Input::SetButton("Fly", !Input::CodeHeld("Fly"));
}

bool DesktopInput::captureAllowed() {
    return captureAllowed_ && !ui::ModalScreen::AnyUp();
}

void DesktopInput::MouseButtonChanged(MouseButton button, bool down) {
    auto index = static_cast<std::size_t>(button);
    // Latched like tapped_, so a click that starts and ends between two polls still digs or places
    // once.
    if (down && !mouse_[index])
        mouseTapped_[index] = true;
    mouse_[index] = down;
}

void DesktopInput::MouseMoved(glm::vec2 delta) {
    if (captured_)
        moved_ += delta;
}

void DesktopInput::SetPointerCaptured(bool captured) {
    captured_ = captured;
    // Travel gathered before the switch is dropped, so it cannot turn the view afterwards.
    moved_ = glm::vec2(0.0f);
}

// Leaves captured_ as it is; only held state, pending presses and travel go.
void DesktopInput::ReleaseAll() {
    keys_ = {};
    tapped_ = {};
    mouse_ = {};
    mouseTapped_ = {};
    moved_ = glm::vec2(0.0f);
    escapeFreedPointer_ = false;
}

// Opposite keys cancel to 0, and two keys for the same side, such as A and Left, still give 1 and
// not 2.
float DesktopInput::AxisFrom(Key negative, Key positive, Key negativeAlt, Key positiveAlt) const {
    float value = 0.0f;
    if (Held(negative) || Held(negativeAlt))
        value -= 1.0f;
    if (Held(positive) || Held(positiveAlt))
        value += 1.0f;
    return value;
}

void DesktopInput::FreePointerIfCaptureBarred() {
    if (captured_ && !captureAllowed())
        SetPointerCaptured(false);
}

void DesktopInput::Poll(InputFrame& frame) {
    // Comes first, so that travel gathered before a screen came up is dropped and not reported
    // below.
    FreePointerIfCaptureBarred();
    // While a child types, letters are text, not game keys (Q would otherwise reach the
    // settings' erase-everything key).
    bool typing = ui::EventSystem::IsTextEntryFocused();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        auto key = static_cast<Key>(i);
        // The key is still marked as held in keys_, so without this skip it would be reported as a
        // back press until its release.
        if (key == Key::Escape && escapeFreedPointer_)
            continue;
        if (Pressed(key) && (!typing || key == Key::Escape))
            frame.HoldKey(key);
    }
    if (mouse_[0] || mouseTapped_[0])
        frame.HoldButton("Dig");
    if (mouse_[1] || mouseTapped_[1])
        frame.HoldButton("Place");
    mouseTapped_ = {};
    frame.AddAxis("Mouse X", moved_.x * mouseSensitivity);
    // Window y grows downwards while the axis grows upwards: 20 pixels up arrive as -20 and give
    // +2 at a sensitivity of 0.1.
    frame.AddAxis("Mouse Y", -moved_.y * mouseSensitivity);
    moved_ = glm::vec2(0.0f);
    if (typing) {
        // Letters typed into a field must not count as presses at the first poll after it loses
        // focus.
        tapped_ = {};
        return;
    }
    frame.AddAxis("Horizontal", AxisFrom(Key::A, Key::D, Key::Left, Key::Right));
    frame.AddAxis("Vertical", AxisFrom(Key::S, Key::W, Key::Down, Key::Up));
    if (Pressed(Key::Space))
        frame.HoldButton("Jump");
    if (Pressed(Key::F))
        frame.HoldButton("Fire");
    if (Pressed(Key::X))
        frame.HoldButton("Dismount");
    if (Pressed(Key::E) || Pressed(Key::I))
        frame.HoldButton("Inventory");
    tapped_ = {};
}

} // namespace engine
