#include "inventory/MenuIcons.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <chrono>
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
    if (queue_.empty() || engine::Time::frameCount() == askedInFrame_)
        return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    do
        DrawNext();
    while (!queue_.empty() &&
           std::chrono::duration<double, std::milli>(Clock::now() - start).count() < frameBudgetMs);
}

void MenuIcons::DrawNext() {
    std::function<void()> draw = std::move(queue_.front());
    queue_.pop_front();
    engine::Random::WithoutDrawing(draw);
}
