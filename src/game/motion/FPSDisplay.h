#pragma once

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The frame time and rate in small dark-blue letters at the top-left corner. It also logs the
// frame rate of every few seconds of wall-clock time (a scripted run steps its game time by a
// fixed amount), so a frame-rate comparison can be read from the log.
class FPSDisplay : public engine::Component {
public:
    static constexpr float logInterval = 5.0f; // seconds of real time per logged line

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    float smoothedFrameTime() const { return smoothed_; }

    // "16.7 ms (60 fps)" for a frame time in seconds.
    static std::string Text(float frameSeconds);
    // "frame rate: median 60.0 fps, worst 20.0 ms, 300 frames in 5.0 s" for the frame times in
    // seconds (reordered); empty for no frames.
    static std::string Summary(std::vector<float>& frameSeconds);
    // "; 500 draws, 200000 triangles" and, when counted, ", 1500000 fragments shaded (1.63 per
    // pixel), 600000 vertices shaded".
    static std::string WorkText(const engine::FrameWork& work);

private:
    void LogFrameRate();

    float smoothed_ = 0.0f; // seconds
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    std::vector<float> window_;
    float windowSeconds_ = 0.0f;
};
