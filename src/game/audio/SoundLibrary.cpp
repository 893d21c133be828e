/*
 * Registers the sounds under fixed paths and hands the clips out again by those paths.
 * RegisterSounds has to run before Clips or AssignClips, which only look clips up and build
 * nothing. A missing path is logged as a warning, then left out by Clips but assigned as an empty
 * pointer by AssignClips.
 */
#include "game/audio/SoundLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/GameAudioController.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundLoops.h"

#include <string>

namespace {

std::string FootstepPath(int variant) {
    return std::string(SoundLibrary::footstepPrefix) + std::to_string(variant);
}

// Copies the path, so a view of a temporary such as FootstepPath's result is enough.
void Register(std::string_view path, std::shared_ptr<engine::AudioClip> clip) {
    engine::Resources::Register<engine::AudioClip>(std::string(path), std::move(clip));
}

std::shared_ptr<engine::AudioClip> Load(std::string_view path) {
    auto clip = engine::Resources::Load<engine::AudioClip>(path);
    if (!clip)
        engine::log::Warning("audio", "the sound '{}' is not registered", path);
    return clip;
}

} // namespace

void SoundLibrary::RegisterSounds() {
    // Asks the resources directly and not through Load above, since a miss is normal on the first
    // call and should not log a warning.
    if (engine::Resources::Load<engine::AudioClip>(music))
        return;
    for (int i = 0; i < SoundEffects::footstepCount; ++i)
        Register(FootstepPath(i), SoundEffects::Footstep(i));
    Register(place, SoundEffects::Place());
    Register(remove, SoundEffects::Remove());
    Register(hatch, SoundEffects::Hatch());
    Register(enterWater, SoundEffects::WaterEnter());
    Register(leaveWater, SoundEffects::WaterLeave());
    Register(land, SoundEffects::Land());
    Register(birdSong, SoundLoops::BirdSong());
    // The music goes last: its presence says that everything is registered.
    Register(music, SoundLoops::Music());
}

std::vector<std::shared_ptr<engine::AudioClip>> SoundLibrary::Clips() {
    // The loops first: the world starts them as it opens.
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (std::string_view path :
         {music, birdSong, place, remove, hatch, enterWater, leaveWater, land})
        clips.push_back(Load(path));
    for (int i = 0; i < SoundEffects::footstepCount; ++i)
        clips.push_back(Load(FootstepPath(i)));
    // Missing clips are dropped, so a position in the list does not identify a sound.
    std::erase(clips, nullptr);
    return clips;
}

void SoundLibrary::AssignClips(GameAudioController& controller) {
    // Cleared first so that a second call replaces the footsteps instead of adding four more. The
    // music is not assigned here.
    controller.Walks.clear();
    for (int i = 0; i < SoundEffects::footstepCount; ++i)
        controller.Walks.push_back(Load(FootstepPath(i)));
    controller.Place = Load(place);
    controller.Remove = Load(remove);
    controller.Hatch = Load(hatch);
    controller.EnterWater = Load(enterWater);
    controller.LeaveWater = Load(leaveWater);
    controller.Land = Load(land);
    controller.BirdSong = Load(birdSong);
}
