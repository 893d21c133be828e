#include "game/motion/FPSDisplay.h"

#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenOverlay.h"

#include <fmt/format.h>

std::string FPSDisplay::Text(float frameSeconds) {
    // Before the first measured frame there is no rate to show.
    float rate = frameSeconds > 0.0f ? 1.0f / frameSeconds : 0.0f;
    return fmt::format("{:.1f} ms ({:.0f} fps)", frameSeconds * 1000.0f, rate);
}

void FPSDisplay::Update() {
    smoothed_ += (engine::Time::unscaledDeltaTime() - smoothed_) * 0.1f;
    const int size = engine::Screen::height / 50;
    engine::ScreenLabel label;
    label.rect = {0.0f, 0.0f, static_cast<float>(engine::Screen::width), static_cast<float>(size)};
    label.text = Text(smoothed_);
    label.fontSize = size;
    label.color = {0.0f, 0.0f, 0.5f, 1.0f};
    label.alignment = engine::TextAnchor::UpperLeft;
    engine::ScreenOverlay::Label(std::move(label));
}
