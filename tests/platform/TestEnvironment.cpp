#include <cstdlib>

// The GL driver leaks a little at unload, which is not ours to report; and these tests draw
// without a display server. Set here as well as by CTest, so running the binary by hand (or
// under a CTest that passes only part of its environment) behaves the same.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {
const bool environmentSet = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return true;
}();
} // namespace
