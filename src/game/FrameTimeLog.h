#pragma once

#include <string>
#include <vector>

// A developer's record of the work of every frame from a press of 开始游戏 until the first frame
// that shows the world (the loading overlay gone), to find hitches on the way in. The frame loop
// reports each frame's time; the menu's Play button starts a record. When enabled the log gets
// one line per frame and a summary with the worst frame.
class FrameTimeLog {
public:
    struct Frame {
        long long number = 0;
        std::string scene;
        double workMs = 0.0;    // the engine's frame: input, updates, routines, drawing calls
        double presentMs = 0.0; // windowed: handing the picture to the screen (0 headless)
        // The main thread's processor time in the frame's work: on a busy machine the work's
        // wall time also holds the time the thread waited for a processor.
        double processorMs = 0.0;
    };
    struct Record {
        std::vector<Frame> frames;
        bool complete = false; // the world was shown
        // The frame with the most work, the one with the most processor time, and the first
        // frame of the world scene.
        const Frame* Worst() const;
        const Frame* MostProcessorTime() const;
        const Frame* FirstWorldFrame() const;
    };

    // Lines in the log; the record is kept either way, for benchmarks.
    static inline bool logging = false;

    // The press of 开始游戏: a record starts with the frame it happens in.
    static void Pressed();
    // After each frame, from the frame loop.
    static void FrameDone(double workMs, double presentMs, double processorMs = 0.0);
    static bool Recording();
    // The last record, complete or still running.
    static const Record& Last();
    static void Reset();
};
