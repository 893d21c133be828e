/*
 * Turns window-space touches, wheel steps, keys and typed text into calls on widget components. A
 * press flips y, lays out the canvases, finds the topmost graphic under the point and climbs its
 * parents to a handler, which later moves and the release of that pointer id go to without a new
 * search. Keys and text go to the selected widget instead. One shared state holds the screen size,
 * the pressed pointers and the selection, so SetScreenSize has to run before positions on a
 * resized window convert correctly.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <vector>

namespace engine::ui {
namespace {

struct Pointer {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    Weak<Component> handler;
    // Set only when a press is handed over to a dragging parent; it suppresses the click on
    // release. A handler that takes drags itself leaves it false and can still be clicked.
    bool dragging = false;
};

struct State {
    glm::vec2 screen{1280.0f, 720.0f};
    std::vector<Pointer> pointers;
    Weak<Component> selected;
    // Pixels a finger moves before a press on a button becomes a scroll.
    float dragThreshold = 12.0f;
};

// The state is created on first use and shared by every function here, so references to it stay
// valid for the whole run.
State& Current() {
    static State state;
    return state;
}

// Flips y to point up, as the canvases use it: on a screen 720 high, window y 100 becomes 620.
glm::vec2 ToScreen(glm::vec2 windowPosition) {
    return {windowPosition.x, Current().screen.y - windowPosition.y};
}

PointerHandler* AsHandler(Component* component) {
    return dynamic_cast<PointerHandler*>(component);
}

// Searches depth first in reverse sibling order, and a child's subtree before the child itself,
// because what draws later lies on top. Returns null when nothing below the object takes the
// point.
GameObject* HitChildren(GameObject& object, const glm::mat4& toCanvas, glm::vec2 point) {
    const auto& children = object.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& child = **it;
        if (!child.activeSelf())
            continue;
        glm::mat4 matrix = toCanvas * child.transform().localMatrix();
        RectTransform* rect = child.GetComponent<RectTransform>();
        // The point stays in canvas space on the way down; each child's accumulated matrix is
        // inverted to bring it into that child's own space.
        glm::vec2 local = glm::vec2(glm::inverse(matrix) * glm::vec4(point, 0.0f, 1.0f));
        bool inside = rect && rect->rect().Contains(local);
        RectMask* mask = child.GetComponent<RectMask>();
        // An enabled mask hides its whole subtree outside its rectangle, so hidden list rows take
        // no touches. Without a mask, children that stick out of their parent can still be hit.
        bool masked = mask && mask->enabled() && !inside;
        if (!masked)
            if (GameObject* hit = HitChildren(child, matrix, point))
                return hit;
        if (!inside)
            continue;
        for (const Graphic* graphic : child.GetComponents<Graphic>())
            if (graphic->enabled() && graphic->raycastTarget)
                return &child;
    }
    return nullptr;
}

// Climbs from the hit object to the nearest live handler that passes the test, so a press on a
// button's label reaches the button. The climb ends after the object that carries a canvas.
Component* HandlerOn(GameObject* object, bool (*wanted)(PointerHandler&)) {
    for (; object; object = object->parent()) {
        for (const auto& component : object->components()) {
            PointerHandler* handler = AsHandler(component.get());
            if (!handler || component->removed() || !component->isActiveAndEnabled())
                continue;
            if (!wanted(*handler))
                continue;
            // A matching handler that refuses pointers ends the search with null, so a press on it
            // does not fall through to a handler further up.
            return handler->AcceptsPointer() ? component.get() : nullptr;
        }
        if (object->GetComponent<Canvas>())
            break;
    }
    return nullptr;
}

bool AnyHandler(PointerHandler&) {
    return true;
}

bool DragHandler(PointerHandler& handler) {
    return handler.HandlesDrag();
}

bool ScrollHandler(PointerHandler& handler) {
    return handler.HandlesScroll();
}

Pointer* FindPointer(int id) {
    for (Pointer& pointer : Current().pointers)
        if (pointer.id == id)
            return &pointer;
    return nullptr;
}

PointerEventData EventFor(const Pointer& pointer, glm::vec2 delta) {
    return {pointer.id, pointer.position, pointer.pressPosition, delta};
}

Selectable* SelectedSelectable() {
    return dynamic_cast<Selectable*>(Current().selected.get());
}

// A press on a button inside a scroll view becomes a scroll once the finger travels.
void HandOverDrag(Pointer& pointer, Component* pressed) {
    // The search starts at the parent, since the pressed object itself is what gives the press up.
    // With no dragging parent the press stays where it is, however far the finger goes.
    Component* dragger = HandlerOn(pressed->gameObject().parent(), DragHandler);
    if (!dragger)
        return;
    // The pressed widget is cancelled before the new handler begins, so it gets neither a release
    // nor a click for this press.
    AsHandler(pressed)->OnPointerCancel();
    pointer.handler = dragger;
    pointer.dragging = true;
    AsHandler(dragger)->OnBeginDrag(EventFor(pointer, {0.0f, 0.0f}));
}

} // namespace

glm::vec2 PointerEventData::LocalPosition(const RectTransform& rect) const {
    Canvas* canvas = rect.canvas();
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Positions are screen pixels and rectangles are in canvas units: at a scale of 1.5, pixel 960
    // is unit 640.
    return rect.CanvasToLocal(position / scale);
}

glm::vec2 PointerEventData::CanvasDelta(const RectTransform& rect) const {
    Canvas* canvas = rect.canvas();
    return delta / (canvas ? canvas->scaleFactor() : 1.0f);
}

void EventSystem::SetScreenSize(glm::vec2 pixels) {
    // Each side is kept at 1 or more, so a 0 x 0 window is stored as 1 x 1.
    Current().screen = glm::max(pixels, glm::vec2(1.0f));
}

glm::vec2 EventSystem::screenSize() {
    return Current().screen;
}

void EventSystem::UpdateLayout() {
    Canvas::LayoutAll(Current().screen);
}

GameObject* EventSystem::HitTest(glm::vec2 position) {
    // Layout comes first because both the scale factor and the rectangles tested below depend on
    // the current screen size.
    UpdateLayout();
    glm::vec2 screen = ToScreen(position);
    std::vector<Canvas*> canvases = Canvas::Ordered();
    // Falling order, so the canvas drawn last is asked first. World canvases are skipped and take
    // no touches here.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        if (canvas.renderMode != Canvas::RenderMode::ScreenSpace)
            continue;
        if (GameObject* hit =
                HitChildren(canvas.gameObject(), glm::mat4(1.0f), screen / canvas.scaleFactor()))
            return hit;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverWidget(glm::vec2 position) {
    return HitTest(position) != nullptr;
}

bool EventSystem::PointerDown(int pointerId, glm::vec2 position) {
    // If this id is still down, its old press is ended first, which keeps at most one entry per
    // id. This call does nothing for a new id.
    PointerUp(pointerId, position);
    GameObject* hit = HitTest(position);
    Component* handler = HandlerOn(hit, AnyHandler);
    Pointer pointer{pointerId, ToScreen(position), ToScreen(position), handler, false};
    // The pointer is recorded even when it hit nothing, so AnyPointerDown and IsPointerDown also
    // count presses outside the widgets.
    Current().pointers.push_back(pointer);
    auto* selectable = dynamic_cast<Selectable*>(handler);
    // A press on anything that is not selectable passes null here, which deselects the current
    // widget and so ends a text field's edit.
    SetSelected(selectable);
    if (handler) {
        AsHandler(handler)->OnPointerDown(EventFor(pointer, {0.0f, 0.0f}));
        if (AsHandler(handler)->HandlesDrag())
            AsHandler(handler)->OnBeginDrag(EventFor(pointer, {0.0f, 0.0f}));
    }
    // Reports the hit, not the handler: a plain panel with no handler still keeps the touch from
    // the game.
    return hit != nullptr;
}

void EventSystem::PointerMove(int pointerId, glm::vec2 position) {
    Pointer* pointer = FindPointer(pointerId);
    if (!pointer)
        return;
    glm::vec2 screen = ToScreen(position);
    glm::vec2 delta = screen - pointer->position;
    pointer->position = screen;
    Component* handler = pointer->handler.get();
    if (!handler)
        return;
    if (!AsHandler(handler)->HandlesDrag()) {
        // Distance is measured from the press point, not the last move. With moves of 5 pixels
        // along a line, the third one (15) passes the threshold of 12, and the scroll then starts
        // with that move's 5 pixels.
        if (glm::length(screen - pointer->pressPosition) < Current().dragThreshold)
            return;
        HandOverDrag(*pointer, handler);
        handler = pointer->handler.get();
        if (!AsHandler(handler)->HandlesDrag())
            return;
    }
    AsHandler(handler)->OnDrag(EventFor(*pointer, delta));
}

void EventSystem::PointerUp(int pointerId, glm::vec2 position) {
    auto& pointers = Current().pointers;
    auto found = std::find_if(pointers.begin(), pointers.end(),
                              [&](const Pointer& p) { return p.id == pointerId; });
    if (found == pointers.end())
        return;
    // The entry is copied and erased before any callback, so a handler that asks finds this
    // pointer already up.
    Pointer pointer = *found;
    pointers.erase(found);
    pointer.position = ToScreen(position);
    Component* handler = pointer.handler.get();
    if (!handler)
        return;
    PointerEventData event = EventFor(pointer, {0.0f, 0.0f});
    AsHandler(handler)->OnPointerUp(event);
    // A click needs the release to resolve to the same handler as the press; sliding off a button
    // before letting go gives only OnPointerUp.
    if (!pointer.dragging && HandlerOn(HitTest(position), AnyHandler) == handler)
        AsHandler(handler)->OnPointerClick(event);
}

void EventSystem::PointerCancel(int pointerId) {
    auto& pointers = Current().pointers;
    auto found = std::find_if(pointers.begin(), pointers.end(),
                              [&](const Pointer& p) { return p.id == pointerId; });
    if (found == pointers.end())
        return;
    // The handler is read before the erase, which invalidates the iterator.
    Component* handler = found->handler.get();
    pointers.erase(found);
    if (handler)
        AsHandler(handler)->OnPointerCancel();
}

bool EventSystem::Scroll(glm::vec2 position, float amount) {
    GameObject* hit = HitTest(position);
    if (Component* handler = HandlerOn(hit, ScrollHandler))
        AsHandler(handler)->OnScroll(amount);
    return hit != nullptr;
}

bool EventSystem::AnyPointerDown() {
    return !Current().pointers.empty();
}

bool EventSystem::IsPointerDown(int pointerId) {
    return FindPointer(pointerId) != nullptr;
}

// The new selection is stored before either widget is told, so an OnDeselect that asks for the
// selection already sees the new one.
void EventSystem::SetSelected(Selectable* selectable) {
    Selectable* previous = SelectedSelectable();
    if (previous == selectable) {
        // A field that ended its own edit (Return) is still selected; a new tap edits again.
        if (selectable)
            selectable->OnSelect();
        return;
    }
    Current().selected = selectable;
    if (previous)
        previous->OnDeselect();
    if (selectable)
        selectable->OnSelect();
}

Selectable* EventSystem::selected() {
    return SelectedSelectable();
}

bool EventSystem::IsTextEntryFocused() {
    // Asks all selectables, not just the selected one, since ActivateInputField can focus a field
    // without selecting it.
    for (const Selectable* selectable : Selectable::All())
        if (selectable->WantsTextInput())
            return true;
    return false;
}

void EventSystem::KeyDown(Key key) {
    if (Selectable* selectable = SelectedSelectable())
        selectable->OnKey(key);
}

void EventSystem::TextInput(std::string_view utf8) {
    if (Selectable* selectable = SelectedSelectable())
        selectable->OnTextInput(utf8);
}

void EventSystem::TextEditing(std::string_view composition, int cursor) {
    if (Selectable* selectable = SelectedSelectable())
        selectable->OnTextEditing(composition, cursor);
}

std::optional<UiRect> EventSystem::TextInputRect() {
    Selectable* selectable = SelectedSelectable();
    if (!selectable || !selectable->WantsTextInput())
        return std::nullopt;
    std::optional<UiRect> area = selectable->TextInputArea();
    Canvas* canvas = selectable->gameObject().GetComponentInParent<Canvas>();
    if (!area || !canvas)
        return std::nullopt;
    float scale = canvas->scaleFactor();
    UiRect pixels{area->min * scale, area->size * scale};
    // The top edge in y-up space becomes the minimum in window space: on a screen 1080 high, an
    // area from y 15 to 75 starts at window y 1005 and is 60 high.
    return UiRect{{pixels.min.x, Current().screen.y - pixels.max().y}, pixels.size};
}

// Sends no callbacks to the component. Pointers it handled stay listed as down, but their later
// moves and release reach nobody.
void EventSystem::Forget(const Component* component) {
    State& state = Current();
    if (state.selected.get() == component)
        state.selected.reset();
    for (Pointer& pointer : state.pointers)
        if (pointer.handler.get() == component)
            pointer.handler.reset();
}

// Drops presses and selection without notifying anyone; the screen size is kept.
void EventSystem::Reset() {
    State& state = Current();
    state.pointers.clear();
    state.selected.reset();
}

} // namespace engine::ui
