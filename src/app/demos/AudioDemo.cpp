/*
 * Adds the sound demo to the registry during static initialisation; SoundDemo::Build makes the
 * scene when it is run.
 */
#include "app/demos/Demos.h"
#include "game/audio/SoundDemo.h"

namespace app::demos {
namespace {

const bool registered =
    Register({"audio",
              "the game's sounds in turn over the music and the bird song: footsteps, place, "
              "remove, land, water in and out, rising chimes, a hatching",
              SoundDemo::Build});

} // namespace
} // namespace app::demos
