#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: mono samples in [-1, 1] at a sample rate. Clips are shared by
// reference (std::shared_ptr) between the sources that play them and never change once made.
//
// A clip may be made from a recipe on first use: its length is known at once, its samples are
// made the first time something reads them (from any thread, once; a second reader waits for
// the first). A run that plays nothing aloud never makes them, and a worker can make them
// ahead of time (Prepare).
class AudioClip {
public:
    using Recipe = std::function<std::vector<float>()>;

    AudioClip(std::string name, std::vector<float> samples, int frequency);
    // The recipe must make sampleCount samples.
    AudioClip(std::string name, int sampleCount, int frequency, Recipe recipe);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int frequency);
    static std::shared_ptr<AudioClip> Deferred(std::string name, int sampleCount, int frequency,
                                               Recipe recipe);

    const std::string& name() const { return name_; }
    // Makes the samples first if they are not made yet.
    const std::vector<float>& samples() const;
    void Prepare() const { samples(); }
    bool prepared() const { return prepared_.load(std::memory_order_acquire); }
    int frequency() const { return frequency_; }
    int channels() const { return 1; }
    int sampleCount() const { return sampleCount_; }
    // Seconds at pitch 1.
    float length() const { return length_; }

private:
    void Make() const;

    std::string name_;
    int sampleCount_;
    int frequency_;
    float length_;
    mutable Recipe recipe_;
    mutable std::vector<float> samples_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> prepared_ = false;
};

} // namespace engine
