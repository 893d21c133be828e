/*
 * Runs the sound controller through real engine frames and checks what can be heard on the pooled
 * audio sources. The fixture puts a controller and a small driver component on one object. The
 * driver's Update ticks the controller, so a test raises an event, runs some frames, then reads
 * the controller's fields and the pool. Frames have an exact binary length, which lets some checks
 * compare times and frame counts exactly. The last test leaves the fixture out and covers events
 * raised with no controller or no pool.
 */
#include "game/GameAudioController.h"

#include "AudioPoolFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <set>

using Clip = std::shared_ptr<engine::AudioClip>;

namespace {

// Stands in for the game manager, which calls the sound controller once a frame, and for the
// first-person controller, which asks for footsteps every frame it walks.
class FrameDriver : public engine::Component {
public:
    // Must be set before the first frame runs, since Update uses it without a null check.
    GameAudioController* controller = nullptr;
    // While true, a footstep request is made in each frame, just before the controller's own
    // update.
    bool walking = false;
    void Update() override {
        if (walking)
            GameAudioController::PlayWalk();
        controller->OnUpdate(engine::Time::deltaTime());
    }
};

class GameAudioTest : public AudioPoolTest {
protected:
    void SetUp() override {
        AudioPoolTest::SetUp();
        // A fixed seed gives the same random step choices on each run, so the checks on variety
        // and step count are repeatable.
        engine::Random::InitState(12);
        engine::GameObject* object = engine::GameObject::Create("Game Sounds");
        controller_ = &object->AddComponent<GameAudioController>();
        // These lengths set the limits used by the tests: the shortest step is 0.4 s and the
        // longest 0.5 s.
        for (float length : {0.4f, 0.45f, 0.5f})
            controller_->Walks.push_back(MakeClip(length, "walk"));
        controller_->BirdSong = MakeClip(8.0f, "birds");
        driver_ = &object->AddComponent<FrameDriver>();
        driver_->controller = controller_;
    }

    // Compares shared pointers, so a clip matches only if it is the very object stored in Walks,
    // not one with equal samples.
    bool IsWalkClip(const Clip& clip) const {
        for (const Clip& walk : controller_->Walks)
            if (clip == walk)
                return true;
        return false;
    }
    // Both conditions matter: the bird song plays on a pooled source too but is no step, and a
    // source that has stopped is not counted even if it still holds a step clip.
    int WalkSourcesPlaying() const {
        int count = 0;
        for (engine::AudioSource* source : manager_->pooledSources)
            if (source->isPlaying() && IsWalkClip(source->clip()))
                ++count;
        return count;
    }

    GameAudioController* controller_ = nullptr;
    FrameDriver* driver_ = nullptr;
};

} // namespace

TEST_F(GameAudioTest, FootstepsFollowEachOtherWithoutAGapUntilStopped) {
    // Asked for once only; the later steps have to come from the controller's own updates.
    GameAudioController::PlayWalk();
    std::set<Clip> stepsHeard;
    int framesWithoutStep = 0;
    // 6 seconds is 384 frames. With steps of at most 0.5 s, that gives at least 12 random picks,
    // enough to expect more than one clip.
    for (int frame = 0; frame < FramesIn(6.0f); ++frame) {
        RunFrames(1);
        // Checked after each single frame, so even a gap of 1/64 s between two steps is counted.
        if (WalkSourcesPlaying() == 0)
            ++framesWithoutStep;
        stepsHeard.insert(controller_->walkClip);
    }
    EXPECT_EQ(framesWithoutStep, 0);
    EXPECT_GT(stepsHeard.size(), 1u) << "steps are picked at random among the clips";

    GameAudioController::StopWalk();
    // No frame has run since StopWalk, so the step under way has to be cut off by the call itself.
    EXPECT_EQ(WalkSourcesPlaying(), 0);
    // Two seconds is four times the longest step, time enough for any wrongly scheduled step to
    // show up.
    RunSeconds(2.0f);
    EXPECT_EQ(WalkSourcesPlaying(), 0) << "no step starts after StopWalk";
    EXPECT_FALSE(controller_->playingWalk);
}

TEST_F(GameAudioTest, AskingForFootstepsEveryFrameNeitherRestartsNorStacksThem) {
    driver_->walking = true;
    int steps = 0;
    int mostAtOnce = 0;
    int framesWithoutStep = 0;
    float previous = 0.0f;
    for (int frame = 0; frame < FramesIn(4.0f); ++frame) {
        RunFrames(1);
        // The timer runs down during a step, so a rise since the last frame marks a new one.
        // Starting previous at 0 makes the first step count as well.
        if (controller_->timeTillNextWalk > previous)
            ++steps;
        previous = controller_->timeTillNextWalk;
        int playing = WalkSourcesPlaying();
        mostAtOnce = std::max(mostAtOnce, playing);
        framesWithoutStep += playing == 0 ? 1 : 0;
    }
    EXPECT_EQ(framesWithoutStep, 0);
    // 4 seconds of steps 0.4 to 0.5 seconds long.
    EXPECT_GE(steps, 8);
    // Steps of 0.5 s give 4 / 0.5 = 8, and steps of 0.4 s give 4 / 0.4 = 10; the eleventh allows
    // for one just begun when the time runs out.
    EXPECT_LE(steps, 11);
    // A step may start in the frame the one before has just ended, and never more overlap.
    EXPECT_LE(mostAtOnce, 2);
}

TEST_F(GameAudioTest, TheFirstFrameStartsTheBirdSongOnceAsAQuietLoop) {
    // PlayBirds is not called here: the controller's first update has to start the song.
    RunFrames(1);
    std::vector<int> holders = Holders(controller_->BirdSong);
    // Holders gives positions in pooledSources. Exactly one is required before holders[0] is used.
    ASSERT_EQ(holders.size(), 1u);
    engine::AudioSource& birds = *manager_->pooledSources[holders[0]];
    EXPECT_TRUE(controller_->playingBirds);
    EXPECT_TRUE(birds.loop());
    EXPECT_FLOAT_EQ(birds.volume(), 0.3f);
    RunSeconds(10.0f);
    EXPECT_TRUE(birds.isPlaying());
    // The 640 later frames add exactly 10 s, and taking off one 8 s loop leaves 2 s. The exact
    // comparison works because 1/64 and its multiples are held without rounding.
    EXPECT_EQ(birds.time(), 2.0f) << "an 8-second loop, not restarted by later frames";
}

TEST_F(GameAudioTest, EachSoundEventPlaysItsClipOnThePool) {
    // Pairs a static event method with the controller field whose clip it should play.
    struct Case {
        const char* name;
        void (*raise)();
        Clip GameAudioController::*clip;
    };
    const Case cases[] = {
        {"PlayPlace", &GameAudioController::PlayPlace, &GameAudioController::Place},
        {"PlayRemove", &GameAudioController::PlayRemove, &GameAudioController::Remove},
        {"PlayWaterEnter", &GameAudioController::PlayWaterEnter, &GameAudioController::EnterWater},
        {"PlayWaterExit", &GameAudioController::PlayWaterExit, &GameAudioController::LeaveWater},
        {"PlayLand", &GameAudioController::PlayLand, &GameAudioController::Land},
        {"PlayHatchEgg", &GameAudioController::PlayHatchEgg, &GameAudioController::Hatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clip clip = MakeClip(0.5f, c.name);
        // A new clip for each case keeps sources used by earlier cases out of the Holders result.
        controller_->*c.clip = clip;
        c.raise();
        // No frame runs in between, so the event has to start its sound during the call.
        std::vector<int> holders = Holders(clip);
        ASSERT_EQ(holders.size(), 1u);
        EXPECT_TRUE(manager_->pooledSources[holders[0]]->isPlaying());
        EXPECT_FALSE(manager_->pooledSources[holders[0]]->loop());
    }
}

TEST_F(GameAudioTest, MusicPausingMutesEverySourceOnTheMainCameraOnly) {
    // An untagged camera made first is not the main one while a tagged camera exists.
    auto& other = engine::GameObject::Create("Other Camera")->AddComponent<engine::Camera>();
    auto& otherSound = other.gameObject().AddComponent<engine::AudioSource>();
    engine::GameObject* player = engine::GameObject::Create("Player");
    engine::GameObject* camera = engine::GameObject::Create("Camera", player);
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    auto& music = camera->AddComponent<engine::AudioSource>();
    // Never played, so it shows that muting reaches each source on the camera, not just the first
    // or the one that is sounding.
    auto& secondMusic = camera->AddComponent<engine::AudioSource>();
    // Sits on the camera's parent, which the muting must leave alone.
    auto& elsewhere = player->AddComponent<engine::AudioSource>();
    music.SetClip(MakeClip(20.0f, "music"));
    music.Play();

    GameAudioController::PauseMusic();
    EXPECT_TRUE(music.mute());
    EXPECT_TRUE(secondMusic.mute());
    EXPECT_FALSE(elsewhere.mute());
    EXPECT_FALSE(otherSound.mute());
    EXPECT_TRUE(music.isPlaying()) << "muted, not stopped";
    // Game sounds use the pool and have to stay audible while the music is paused.
    for (engine::AudioSource* pooled : manager_->pooledSources)
        EXPECT_FALSE(pooled->mute());

    GameAudioController::ResumeMusic();
    EXPECT_FALSE(music.mute());
    EXPECT_FALSE(secondMusic.mute());
}

TEST(GameAudioWithoutScene, SoundEventsWithNoControllerOrPoolDoNothing) {
    engine::Engine engine;
    // Static pointers outlive a test, so these checks confirm that none is left from an earlier
    // one. Otherwise the calls below would not exercise the null case.
    ASSERT_EQ(GameAudioController::Instance, nullptr);
    ASSERT_EQ(AudioManager::Manager, nullptr);
    // There is nothing to compare afterwards: the loop passes if each call returns without
    // crashing.
    for (void (*raise)() : {&GameAudioController::PlayWalk, &GameAudioController::StopWalk,
                            &GameAudioController::PlayPlace, &GameAudioController::PlayBirds,
                            &GameAudioController::PauseMusic, &GameAudioController::ResumeMusic})
        raise();

    // A controller with no footstep clips and no pool: walking stays silent.
    auto& controller =
        engine::GameObject::Create("Game Sounds")->AddComponent<GameAudioController>();
    GameAudioController::PlayWalk();
    // Called directly, since this object has no driver and no frame is run.
    controller.OnUpdate(0.1f);
    EXPECT_FALSE(controller.playingWalk);
    // True even with no bird clip and no pool, so the flag records that the start was attempted,
    // not that anything is heard.
    EXPECT_TRUE(controller.playingBirds);
}
