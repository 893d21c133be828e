/*
 * Shows a smoothed frame time on screen and separately gathers raw wall-clock frame times for a
 * periodic log line. Update drives both: it feeds the smoothing, calls LogFrameRate and then
 * submits the label. Start asks the active renderer to count its work and OnDestroy turns that off
 * again; WorkText adds those figures to the log line.
 */
#include "game/motion/FPSDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

std::string FPSDisplay::Text(float frameSeconds) {
    // Before the first measured frame there is no rate to show.
    float rate = frameSeconds > 0.0f ? 1.0f / frameSeconds : 0.0f;
    return fmt::format("{:.1f} ms ({:.0f} fps)", frameSeconds * 1000.0f, rate);
}

std::string FPSDisplay::Summary(std::vector<float>& frameSeconds) {
    if (frameSeconds.empty())
        return {};
    // The median, as a frame-rate comparison takes it: one slow frame does not move it.
    auto middle = frameSeconds.begin() + static_cast<std::ptrdiff_t>(frameSeconds.size() / 2);
    // Only the middle element has to land in its sorted place, so a full sort is not needed. With
    // an even count this is the upper of the two middle values.
    std::nth_element(frameSeconds.begin(), middle, frameSeconds.end());
    const float median = *middle;
    const float worst = *std::max_element(frameSeconds.begin(), frameSeconds.end());
    const float total = std::accumulate(frameSeconds.begin(), frameSeconds.end(), 0.0f);
    return fmt::format("frame rate: median {:.1f} fps, worst {:.1f} ms, {} frames in {:.1f} s",
                       median > 0.0f ? 1.0f / median : 0.0f, worst * 1000.0f, frameSeconds.size(),
                       total);
}

std::string FPSDisplay::WorkText(const engine::FrameWork& work) {
    std::string text = fmt::format("; {} draws, {} triangles", work.drawCalls, work.triangles);
    // Without counting, the shader figures are left out and only draws and triangles are reported.
    if (!work.counted)
        return text;
    const double perPixel = work.pixels > 0 ? static_cast<double>(work.fragmentShaderRuns) /
                                                  static_cast<double>(work.pixels)
                                            : 0.0;
    return text + fmt::format(", {} fragments shaded ({:.2f} per pixel), {} vertices shaded",
                              work.fragmentShaderRuns, perPixel, work.vertexShaderRuns);
}

void FPSDisplay::Start() {
    if (auto* renderer = engine::Renderer::Active())
        renderer->CountWork(true);
}

void FPSDisplay::OnDestroy() {
    if (auto* renderer = engine::Renderer::Active())
        renderer->CountWork(false);
}

void FPSDisplay::LogFrameRate() {
    const auto now = std::chrono::steady_clock::now();
    // The first call has no earlier time to measure from, so it only records the present one.
    if (lastFrame_) {
        const float frame = std::chrono::duration<float>(now - *lastFrame_).count();
        window_.push_back(frame);
        windowSeconds_ += frame;
    }
    lastFrame_ = now;
    // An empty window sums to zero and returns here, so Summary gets at least one frame.
    if (windowSeconds_ < logInterval)
        return;
    const auto* renderer = engine::Renderer::Active();
    engine::log::Info("frames", "{}{}", Summary(window_),
                      renderer ? WorkText(renderer->LastFrameWork()) : std::string());
    window_.clear();
    windowSeconds_ = 0.0f;
}

void FPSDisplay::Update() {
    // Each frame closes a tenth of the gap. Starting from zero, steady 16 ms frames read 1.6 ms,
    // then 3.04 ms, and so on upwards.
    smoothed_ += (engine::Time::unscaledDeltaTime() - smoothed_) * 0.1f;
    LogFrameRate();
    // Integer division: a height of 1080 gives 21.
    const int size = engine::Screen::height / 50;
    engine::ScreenLabel label;
    label.rect = {0.0f, 0.0f, static_cast<float>(engine::Screen::width), static_cast<float>(size)};
    label.text = Text(smoothed_);
    label.fontSize = size;
    label.color = {0.0f, 0.0f, 0.5f, 1.0f};
    label.alignment = engine::TextAnchor::UpperLeft;
    engine::ScreenOverlay::Label(std::move(label));
}
