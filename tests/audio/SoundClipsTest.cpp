/*
 * Checks the generated game sounds by reading their samples, without playing them. Clips are
 * registered by SoundLibrary, loaded by path from Resources and reduced to a few figures that are
 * held against limits. Other tests check that recipes are repeatable, that samples are made only
 * when needed, and that the controller receives the registered clip objects themselves. Resources
 * is shared between tests, so those that need untouched clips clear it and register again first.
 */
#include "engine/core/Resources.h"
#include "game/AssetWarmUp.h"
#include "game/GameAudioController.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundLibrary.h"
#include "game/audio/SoundLoops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using Clip = std::shared_ptr<engine::AudioClip>;

namespace {

// Figures taken from the raw samples of one clip; the peak uses absolute values, so negative
// swings count too.
struct Measure {
    float peak = 0.0f;
    float rms = 0.0f;
    // Root mean square of the sample-to-sample change against that of the samples: about
    // 2 pi f / rate for a tone of frequency f, so it grows as a sound gets brighter and harsher.
    float brightness = 0.0f;
    // Loudest sample in the last 5 ms.
    float tail = 0.0f;
};

// Gathers peak, energy and change in one pass and the tail in a second. The clip needs at least 5
// ms of samples, not all zero, because the results are divided by the sample count and the energy.
// For samples 0.5, -0.5, 0.5 the energy is 0.75 and the change 2, so rms is 0.5 and brightness is
// sqrt(2 / 0.75), about 1.63.
Measure MeasureClip(const engine::AudioClip& clip) {
    const auto& samples = clip.samples();
    // Summed in double, as a long clip adds up very many small squares and float would lose
    // precision.
    double energy = 0.0;
    double change = 0.0;
    Measure m;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        m.peak = std::max(m.peak, std::abs(samples[i]));
        energy += double(samples[i]) * samples[i];
        // The first sample has no predecessor to differ from.
        if (i > 0)
            change += std::pow(double(samples[i]) - samples[i - 1], 2.0);
    }
    m.rms = static_cast<float>(std::sqrt(energy / samples.size()));
    // Dividing by the energy cancels loudness: doubling each sample leaves the brightness
    // unchanged.
    m.brightness = static_cast<float>(std::sqrt(change / energy));
    // A 200th of a second is 5 ms; at 1000 samples a second that is the last 5 samples.
    auto tailCount = static_cast<std::size_t>(clip.frequency() / 200);
    for (std::size_t i = samples.size() - tailCount; i < samples.size(); ++i)
        m.tail = std::max(m.tail, std::abs(samples[i]));
    return m;
}

// Builds the resource path of one footstep: the shared prefix followed by the variant number,
// counted from 0.
std::string Footstep(int variant) {
    return std::string(SoundLibrary::footstepPrefix) + std::to_string(variant);
}

} // namespace

TEST(SoundClips, EveryRegisteredSoundIsAudibleSoftAndStartsAndEndsWithoutAClick) {
    SoundLibrary::RegisterSounds();
    // The length limits are in seconds, and loops picks which check is made on the clip's ends.
    struct Case {
        std::string path;
        float minSeconds;
        float maxSeconds;
        bool loops;
    };
    std::vector<Case> cases = {
        {std::string(SoundLibrary::place), 0.1f, 0.5f, false},
        {std::string(SoundLibrary::remove), 0.1f, 0.6f, false},
        {std::string(SoundLibrary::hatch), 0.8f, 3.0f, false},
        {std::string(SoundLibrary::enterWater), 0.4f, 1.5f, false},
        {std::string(SoundLibrary::leaveWater), 0.3f, 1.5f, false},
        {std::string(SoundLibrary::land), 0.15f, 0.6f, false},
        {std::string(SoundLibrary::birdSong), 5.0f, 20.0f, true},
        {std::string(SoundLibrary::music), 15.0f, 60.0f, true},
    };
    for (int i = 0; i < SoundEffects::footstepCount; ++i)
        cases.push_back({Footstep(i), 0.3f, 0.6f, false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Clip clip = engine::Resources::Load<engine::AudioClip>(c.path);
        // A path that was not registered stops the test here, before the clip is dereferenced.
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        Measure m = MeasureClip(*clip);
        EXPECT_GT(m.rms, 0.02f) << "audible";
        EXPECT_GE(m.peak, 0.25f);
        EXPECT_LE(m.peak, 0.7f) << "well clear of clipping, with room for sounds together";
        // By the 2 pi f / rate rule, 0.6 is the brightness of a tone at a little under a tenth of
        // the sample rate.
        EXPECT_LT(m.brightness, 0.6f) << "no harsh hiss";
        const auto& samples = clip->samples();
        if (c.loops) {
            // In a loop the last sample is followed by the first, so a jump between them would
            // click. The ends need not be near silence.
            EXPECT_LT(std::abs(samples.back() - samples.front()), 0.02f) << "a seamless loop";
        } else {
            // A one-shot sound starts from silence and falls back to it, so both ends have to be
            // close to zero.
            EXPECT_LT(std::abs(samples.front()), 1e-3f);
            EXPECT_LT(m.tail, 0.01f);
        }
    }
}

TEST(SoundClips, FootstepsDifferFromEachOtherButSetAnEvenPace) {
    for (int i = 0; i < SoundEffects::footstepCount; ++i) {
        Clip step = SoundEffects::Footstep(i);
        // Equal lengths keep the walking pace steady whichever variant is picked.
        EXPECT_FLOAT_EQ(step->length(), SoundEffects::footstepSeconds);
        // Stopping at j < i compares each pair once and never a step with itself.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(step->samples(), SoundEffects::Footstep(j)->samples()) << i << " " << j;
    }
}

TEST(SoundClips, TheSameRecipeAlwaysMakesTheSameSound) {
    // Each side calls the recipe anew and whole sample arrays are compared, so any randomness
    // inside must start from the same state on each call.
    EXPECT_EQ(SoundEffects::Remove()->samples(), SoundEffects::Remove()->samples());
    EXPECT_EQ(SoundLoops::BirdSong()->samples(), SoundLoops::BirdSong()->samples());
}

TEST(SoundClips, TheMusicLoopsOverWholeBars) {
    Clip music = SoundLoops::Music();
    // Four beats to the bar. A length that was not a whole number of bars would break the rhythm
    // where the loop restarts.
    float bar = 4.0f * SoundLoops::beatSeconds;
    EXPECT_FLOAT_EQ(music->length(), bar * SoundLoops::musicBars);
}

TEST(SoundClips, RegisteringMakesNoSoundUntilSomethingReadsIt) {
    // A silent run registers every sound and plays none: it must synthesise none.
    engine::Resources::Clear();
    // Registered anew because an earlier test may have read, and so prepared, the previous clips.
    SoundLibrary::RegisterSounds();
    const auto clips = SoundLibrary::Clips();
    // Eight named sounds plus the footstep variants; a sound added to the library has to be
    // counted here.
    ASSERT_EQ(clips.size(), std::size_t(8 + SoundEffects::footstepCount));
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->name());
        EXPECT_FALSE(clip->prepared());
        // The length has to be known before any sample exists.
        EXPECT_GT(clip->length(), 0.0f);
    }
    // Load must hand out the same object that Clips lists, not a copy, and the music comes first
    // in that list.
    EXPECT_EQ(clips.front(), engine::Resources::Load<engine::AudioClip>(SoundLibrary::music));
    clips.front()->Prepare();
    EXPECT_TRUE(clips.front()->prepared());
    // The count announced beforehand has to match what the synthesis really produces.
    EXPECT_EQ(clips.front()->samples().size(), std::size_t(clips.front()->sampleCount()));
}

TEST(SoundClips, TheWarmUpMakesTheSoundsAheadOnlyWhenThereIsADeviceToHearThem) {
    engine::Resources::Clear();
    SoundLibrary::RegisterSounds();
    { AssetWarmUp silent(false, false); }
    // The warm-up's braces make its destructor run before this check. The two warm-ups differ only
    // in their second argument, so that alone decides whether clips get prepared.
    for (const auto& clip : SoundLibrary::Clips())
        EXPECT_FALSE(clip->prepared()) << clip->name();
    { AssetWarmUp audible(false, true); }
    for (const auto& clip : SoundLibrary::Clips())
        EXPECT_TRUE(clip->prepared()) << clip->name();
}

TEST(SoundClips, TheControllerIsGivenEveryRegisteredClip) {
    SoundLibrary::RegisterSounds();
    // Made on its own, without a game object or engine, as only its clip fields are needed.
    GameAudioController controller;
    SoundLibrary::AssignClips(controller);
    ASSERT_EQ(controller.Walks.size(), std::size_t(SoundEffects::footstepCount));
    // Order matters as well: position i must hold variant i, and pointers are compared, so it has
    // to be the registered object.
    for (int i = 0; i < SoundEffects::footstepCount; ++i)
        EXPECT_EQ(controller.Walks[i], engine::Resources::Load<engine::AudioClip>(Footstep(i)));
    EXPECT_EQ(controller.Place, engine::Resources::Load<engine::AudioClip>(SoundLibrary::place));
    EXPECT_EQ(controller.Remove, engine::Resources::Load<engine::AudioClip>(SoundLibrary::remove));
    EXPECT_EQ(controller.Hatch, engine::Resources::Load<engine::AudioClip>(SoundLibrary::hatch));
    EXPECT_EQ(controller.EnterWater,
              engine::Resources::Load<engine::AudioClip>(SoundLibrary::enterWater));
    EXPECT_EQ(controller.LeaveWater,
              engine::Resources::Load<engine::AudioClip>(SoundLibrary::leaveWater));
    EXPECT_EQ(controller.Land, engine::Resources::Load<engine::AudioClip>(SoundLibrary::land));
    EXPECT_EQ(controller.BirdSong,
              engine::Resources::Load<engine::AudioClip>(SoundLibrary::birdSong));
}
