#pragma once

#include <string>

// Developer views of the world scene, set from the command line before the scenes are built.
struct DebugView {
    // The frame time in the corner, never in a child's view unless asked for.
    static inline bool showFrameTime = false;
    // "dusk", "night" or "storm": the world scene starts in that sky; empty for the day the game
    // always starts with.
    static inline std::string sky;

    static bool IsSkyWord(const std::string& word) {
        return word == "dusk" || word == "night" || word == "storm";
    }
};
