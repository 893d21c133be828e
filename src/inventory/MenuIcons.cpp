/*
 * Holds icon draws in a first-in, first-out queue that Update works off gradually and DrawAll
 * empties in one go.
 */
#include "inventory/MenuIcons.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <utility>

void MenuIcons::Queue(std::function<void()> draw) {
    queue_.push_back(std::move(draw));
    askedInFrame_ = engine::Time::frameCount();
}

void MenuIcons::DrawAll() {
    while (!queue_.empty())
        DrawNext();
}

void MenuIcons::Update() {
    if (engine::Time::frameCount() == askedInFrame_)
        return;
    for (int i = 0; i < perFrame && !queue_.empty(); ++i)
        DrawNext();
}

void MenuIcons::DrawNext() {
    // Moved out before the pop, which destroys the queue's slot.
    std::function<void()> draw = std::move(queue_.front());
    queue_.pop_front();
    engine::Random::WithoutDrawing(draw);
}
