/*
 * Keeps one record of frame times, opened by a press and closed by the first frame that shows the
 * world. Pressed only raises a flag; FrameDone, called after each frame, turns it into a new
 * record, appends the frame and tests whether the world is in view. The state is shared without a
 * lock, so the calls belong on one thread.
 */
#include "game/FrameTimeLog.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/Loading.h"
#include "game/scenes/GameScenes.h"

#include <algorithm>
#include <utility>

namespace {

FrameTimeLog::Record record;
bool recording = false;
bool pressedThisFrame = false;
// The scene a frame runs in is the one active when it starts; a load switches at its end.
std::string frameScene;

// True only when the frame both ran in the world scene and left it active, so the frame whose end
// switches to the world does not count. A missing overlay or panel counts as gone.
bool WorldShown(const std::string& ranIn, const engine::Scene& scene) {
    if (ranIn != GameScenes::gameName || scene.name() != GameScenes::gameName)
        return false;
    const Loading* overlay = Loading::Instance;
    return overlay == nullptr || overlay->loadingPanel == nullptr ||
           !overlay->loadingPanel->activeInHierarchy();
}

void LogFrame(const FrameTimeLog::Frame& frame) {
    if (frame.presentMs > 0.0)
        engine::log::Info("frames",
                          "frame {} ({}): {:.2f} ms of work ({:.2f} ms on the processor), {:.2f} "
                          "ms to the screen",
                          frame.number, frame.scene, frame.workMs, frame.processorMs,
                          frame.presentMs);
    else
        engine::log::Info("frames", "frame {} ({}): {:.2f} ms of work ({:.2f} ms on the processor)",
                          frame.number, frame.scene, frame.workMs, frame.processorMs);
}

void LogSummary() {
    const FrameTimeLog::Frame* worst = record.Worst();
    const FrameTimeLog::Frame* first = record.FirstWorldFrame();
    const FrameTimeLog::Frame* busiest = record.MostProcessorTime();
    // One null check covers the busiest frame too, since both searches fail only on an empty
    // record.
    if (worst == nullptr)
        return;
    engine::log::Info("frames",
                      "from 开始游戏 to the world shown: {} frames ({} to {}), the worst {:.2f} ms "
                      "of work in frame {} ({}); the first world frame {:.2f} ms; the most "
                      "processor time {:.2f} ms in frame {} ({})",
                      record.frames.size(), record.frames.front().number,
                      record.frames.back().number, worst->workMs, worst->number, worst->scene,
                      first ? first->workMs : 0.0, busiest->processorMs, busiest->number,
                      busiest->scene);
}

} // namespace

// The pointer leads into frames and holds only until the next frame is added or the record is
// reset; of equal frames the earliest wins.
const FrameTimeLog::Frame* FrameTimeLog::Record::Worst() const {
    auto most = std::max_element(frames.begin(), frames.end(),
                                 [](const auto& a, const auto& b) { return a.workMs < b.workMs; });
    return most == frames.end() ? nullptr : &*most;
}

const FrameTimeLog::Frame* FrameTimeLog::Record::MostProcessorTime() const {
    auto most = std::max_element(frames.begin(), frames.end(), [](const auto& a, const auto& b) {
        return a.processorMs < b.processorMs;
    });
    return most == frames.end() ? nullptr : &*most;
}

const FrameTimeLog::Frame* FrameTimeLog::Record::FirstWorldFrame() const {
    for (const Frame& frame : frames)
        if (frame.scene == GameScenes::gameName)
            return &frame;
    return nullptr;
}

void FrameTimeLog::Pressed() {
    pressedThisFrame = true;
}

void FrameTimeLog::FrameDone(double workMs, double presentMs, double processorMs) {
    const engine::Scene& scene = engine::Engine::Current().scenes().activeScene();
    const std::string ranIn = std::exchange(frameScene, scene.name());
    // The flag is taken even while a record runs: left up, a press made during loading would start
    // a new record right after this one closed.
    if (std::exchange(pressedThisFrame, false) && !recording) {
        record = {};
        recording = true;
    }
    if (!recording)
        return;
    Frame frame{engine::Time::frameCount(), ranIn, workMs, presentMs, processorMs};
    // Logged before the move below, which may empty the frame's scene name.
    if (logging)
        LogFrame(frame);
    record.frames.push_back(std::move(frame));
    // A press in frame 100 and a world first in view at the end of frame 160 give 61 frames, both
    // ends included.
    if (!WorldShown(ranIn, scene))
        return;
    record.complete = true;
    recording = false;
    if (logging)
        LogSummary();
}

bool FrameTimeLog::Recording() {
    return recording;
}

const FrameTimeLog::Record& FrameTimeLog::Last() {
    return record;
}

void FrameTimeLog::Reset() {
    record = {};
    recording = false;
    pressedThisFrame = false;
    frameScene.clear();
}
