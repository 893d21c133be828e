#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A fresh engine per test on the default (silent) device, stepped at 64 frames a second: a
// frame time that binary fractions hold exactly, so clip ends fall on known frames.
class AudioTest : public ::testing::Test {
protected:
    static constexpr float frameSeconds = 1.0f / 64.0f;

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            engine_.Frame(frameSeconds);
    }
    void RunSeconds(float seconds) { RunFrames(FramesIn(seconds)); }
    static int FramesIn(float seconds) { return static_cast<int>(seconds / frameSeconds + 0.5f); }

    // A quiet clip of the given length at 1000 samples a second.
    static std::shared_ptr<engine::AudioClip> MakeClip(float seconds, std::string name = "clip") {
        auto count = static_cast<std::size_t>(seconds * 1000.0f + 0.5f);
        return engine::AudioClip::Create(std::move(name), std::vector<float>(count, 0.1f), 1000);
    }

    engine::Engine engine_;
};
