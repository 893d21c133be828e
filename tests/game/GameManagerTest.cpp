/*
 * Steps a GameManager through whole frames and checks the order of work inside a frame, when the
 * game saves, which creature becomes the target and how Home leaves for the menu. The world's
 * generateChunk and saveChunk callbacks serve as probes: they are called in the middle of a frame,
 * so the values they record show what has already run by then. Several tests set the save timer
 * just short of its limit to bring a save into a chosen frame. The player tests use the fixture
 * that also builds the player's body and HUD.
 */
#include "GameManagerFixture.h"
#include "blocks/CubeBlocks.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"
#include "game/DetectFocus.h"
#include "game/MessageBoxPanel.h"
#include "game/RuMessageBox.h"
#include "world/Chunk.h"

#include <fstream>
#include <sstream>

namespace {

// Where each part of the frame stands at a moment inside it.
struct Marks {
    std::size_t chunks;
    float sinceSave;
    float walkTimer;
    // The sum of the cycle's time and its delay count, so that an advance of either one shows.
    float dayClock;
    float fireAge;
};

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so a
// search in the result simply finds nothing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST_F(GameManagerTest, AFrameRunsStreamingThenTheSaveThenSoundsAndDayAndTheFiresLast) {
    // This frame gets Start and the first streaming out of the way, so the marks taken next are a
    // settled baseline. The fire is placed after it and has not aged yet.
    RunFrames(1, 0.25f);
    Ref<BlockFire> fire = PlacedFire();
    // Captures by reference, so each call reads the values of that moment, even from inside the
    // callbacks.
    auto mark = [&] {
        return Marks{world->chunks.size(), manager->timeSinceLastSave, audio->timeTillNextWalk,
                     cycle->time + cycle->delayCount, BlockFire::FireList[0]->destroyCount()};
    };
    const Marks before = mark();
    std::vector<Marks> atStreaming, atSave;
    world->generateChunk = [&](World&, RuVoxel::Chunk& chunk) {
        atStreaming.push_back(mark());
        return &chunk;
    };
    world->saveChunk = [&](RuVoxel::Chunk&) {
        atSave.push_back(mark());
        return true;
    };
    // The frame of 0.25 s carries the timer 0.15 s past the limit, so the save falls into exactly
    // this frame.
    manager->timeSinceLastSave = GameManager::timeTillSave - 0.1f;
    // Moves the viewpoint far from the land already streamed, so the frame has to generate chunks.
    // The check below expects nine more of them by the time of the save.
    viewpoint->transform().Translate({1000.0f, 0.0f, 0.0f});
    RunFrames(1, 0.25f);

    ASSERT_FALSE(atStreaming.empty());
    ASSERT_FALSE(atSave.empty());
    // The callbacks can run many times in the frame; the first entry is the earliest moment each
    // stage was seen.
    const Marks& streamingMark = atStreaming.front();
    const Marks& saveMark = atSave.front();
    // Streaming comes before the save timer has counted this frame.
    EXPECT_FLOAT_EQ(streamingMark.sinceSave, GameManager::timeTillSave - 0.1f);
    // The save sees the chunks streamed in this frame.
    EXPECT_EQ(saveMark.chunks, before.chunks + 9);
    // Sounds, day cycle and fires have not run at either point, and all of them have afterwards.
    for (const Marks& inside : {streamingMark, saveMark}) {
        EXPECT_FLOAT_EQ(inside.walkTimer, before.walkTimer);
        EXPECT_FLOAT_EQ(inside.dayClock, before.dayClock);
        EXPECT_FLOAT_EQ(inside.fireAge, before.fireAge);
    }
    const Marks after = mark();
    EXPECT_FLOAT_EQ(after.walkTimer, before.walkTimer - 0.25f);
    EXPECT_GT(after.dayClock, before.dayClock);
    EXPECT_FLOAT_EQ(after.fireAge, before.fireAge + 0.25f);
    // A save sets the timer back to zero and does not keep the 0.15 s it ran over.
    EXPECT_FLOAT_EQ(manager->timeSinceLastSave, 0.0f);
}

TEST_F(GameManagerTest, TheFireClockRunsAfterEveryUpdateOfTheFrame) {
    // A component updated after the game manager still sees this frame's fires unadvanced.
    struct LateLooker : engine::Component {
        std::vector<float> seen;
        void Update() override { seen.push_back(BlockFire::FireList[0]->destroyCount()); }
    };
    Ref<BlockFire> fire = PlacedFire();
    auto& looker = engine::GameObject::Create("Looker")->AddComponent<LateLooker>();
    RunFrames(3, 0.25f);
    // Had the fires advanced during the updates before the looker's, the first reading would be
    // 0.25. Each reading lacks the frame it was taken in, which puts the fire clock after the
    // updates.
    EXPECT_EQ(looker.seen, (std::vector<float>{0.0f, 0.25f, 0.5f}));
}

TEST_F(GameManagerTest, SavesEverySixtySecondsOfPlayInTheWorldThenPreferencesOrder) {
    // Without streaming the one chunk created here stays the only one, so saveChunk runs once per
    // save and the size of the vector counts the saves.
    manager->loadChunks = nullptr;
    world->CreateChunk(0, 0, 0);
    engine::Preferences::SetInt("marker", 7);
    const auto prefs = engine::Paths::PreferenceFile();
    std::vector<bool> prefsWrittenAtChunkSave;
    world->saveChunk = [&](RuVoxel::Chunk&) {
        // The preference file must not exist yet at the first chunk save, which shows that chunks
        // are written before preferences.
        prefsWrittenAtChunkSave.push_back(std::filesystem::exists(prefs));
        return true;
    };
    RunFrames(1, 0.25f); // Start
    // Drops what the Start frame added, so the count begins at zero.
    manager->timeSinceLastSave = 0.0f;
    // 239 frames of 0.25 s are 59.75 s, one frame short. A quarter is exact in binary, so the
    // 240th frame reaches 60 without rounding error.
    RunFrames(239, 0.25f);
    EXPECT_TRUE(prefsWrittenAtChunkSave.empty()) << "saved before 60 seconds";
    RunFrames(1, 0.25f);
    ASSERT_EQ(prefsWrittenAtChunkSave, std::vector<bool>{false});
    EXPECT_NE(ReadFile(prefs).find("marker"), std::string::npos);
    // The same count again shows that the first save restarted the timer.
    RunFrames(239, 0.25f);
    EXPECT_EQ(prefsWrittenAtChunkSave.size(), 1u);
    RunFrames(1, 0.25f);
    EXPECT_EQ(prefsWrittenAtChunkSave.size(), 2u);
}

TEST_F(GameManagerTest, QuittingSavesAndPausingDoesNot) {
    manager->loadChunks = nullptr;
    world->CreateChunk(0, 0, 0);
    // There is one chunk, so this counts whole saves.
    int saves = 0;
    world->saveChunk = [&](RuVoxel::Chunk&) {
        ++saves;
        return true;
    };
    RunFrames(2);
    engine_.SetPaused(true);
    // A frame without length gives the pause its turn while the save timer cannot advance.
    RunFrames(1, 0.0f);
    engine_.SetPaused(false);
    EXPECT_EQ(saves, 0);
    engine_.Quit();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(std::filesystem::exists(engine::Paths::PreferenceFile()));
}

TEST_F(GameManagerTest, HomeSavesTheChunksBeforeLeavingForTheMenu) {
    manager->loadChunks = nullptr;
    // An empty scene under the index that Home loads is enough to leave for.
    engine_.scenes().Register("Menu", GameManager::menuBuildIndex, nullptr, 0.0f);
    world->CreateChunk(0, 0, 0);
    std::vector<std::string> savedIn;
    world->saveChunk = [&](RuVoxel::Chunk& chunk) {
        // Notes the scene that holds the chunk when it is saved. "Untitled" is the scene the test
        // started in, so the save came before the change of scene, and the single entry shows that
        // leaving does not save a second time.
        savedIn.push_back(chunk.gameObject().scene()->name());
        return true;
    };
    RunFrames(1);
    manager->Home();
    RunFrames(1);
    EXPECT_EQ(savedIn, std::vector<std::string>{"Untitled"});
    EXPECT_EQ(engine_.scenes().activeScene().name(), "Menu");
}

TEST_F(GameManagerTest, TheNearestCreatureWinsWhateverOrderTheyUpdateIn) {
    // The player stands at the origin, so the x position given here is also the distance.
    OfferingCreature& near = AddCreature(10.0f);
    OfferingCreature& far = AddCreature(12.0f);
    RunFrames(1);
    using Order = std::vector<RuAIController*>;
    // Running both orders rules out that the first or the last offer wins regardless of distance.
    for (const Order& order : {Order{&near, &far}, Order{&far, &near}}) {
        RunFramesWithCreatures(2, order);
        EXPECT_EQ(manager->GetTargetPony(), &near);
        EXPECT_FLOAT_EQ(manager->currentDistance, 10.0f);
        EXPECT_TRUE(panel->activeSelf());
        // No creature record says it can be ridden.
        EXPECT_FALSE(mount->activeSelf());
    }
}

TEST_F(GameManagerTest, AmongEqualDistancesTheFirstToOfferWins) {
    OfferingCreature& east = AddCreature(10.0f);
    OfferingCreature& north = AddCreature(0.0f);
    // Moved to 10 along z, which makes it exactly as far away as east in another direction.
    north.transform().SetPosition({0.0f, 0.0f, 10.0f});
    RunFrames(1);
    RunFramesWithCreatures(1, {&north, &east});
    EXPECT_EQ(manager->GetTargetPony(), &north);
    // The second run swaps the order, so the winner must follow the order of the offers and not
    // the position or the order of creation. An equal distance does not displace the earlier
    // offer.
    RunFramesWithCreatures(1, {&east, &north});
    EXPECT_EQ(manager->GetTargetPony(), &east);
}

TEST_F(GameManagerTest, ACreatureExactlyFifteenAwayNeverBecomesTheTarget) {
    struct Case {
        float distance;
        bool target;
    };
    RunFrames(1);
    // The limit itself is excluded: 14.99 is near enough, 15 is not.
    for (const Case& c : {Case{15.0f, false}, Case{14.99f, true}, Case{20.0f, false}}) {
        OfferingCreature& creature = AddCreature(c.distance);
        // Hidden beforehand, so a visible panel afterwards can only have been shown in this run.
        panel->SetActive(false);
        RunFramesWithCreatures(1, {&creature});
        EXPECT_EQ(manager->GetTargetPony() == &creature, c.target) << c.distance;
        EXPECT_EQ(panel->activeSelf(), c.target) << c.distance;
        engine::Destroy(&creature.gameObject());
        // The target is lost first and the panel hides a frame later, so two frames without offers
        // clear both before the next case.
        RunFramesWithCreatures(2, {});
    }
}

TEST_F(GameManagerTest, ThePanelHidesOneFrameAfterTheTargetWalksAway) {
    OfferingCreature& creature = AddCreature(8.0f);
    panel->SetActive(false);
    RunFrames(1);
    RunFramesWithCreatures(1, {&creature});
    ASSERT_TRUE(panel->activeSelf());
    // Beyond the limit of 15, so the creature's next offer is turned down.
    creature.transform().SetPosition({30.0f, 0.0f, 0.0f});
    RunFramesWithCreatures(1, {&creature});
    EXPECT_EQ(manager->GetTargetPony(), nullptr);
    EXPECT_TRUE(panel->activeSelf()) << "hidden in the frame the player walked off";
    // The previous frame ended without a target, and only this one acts on it and hides the panel.
    RunFramesWithCreatures(1, {&creature});
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(GameManagerTest, StartSetsTheDayLookKeepsTheScreenAwakeAndClearsTheUpgradeFlag) {
    // Set before the first frame because Start copies it into the fog colour. The fog gets a
    // different colour first, so the match below must come from that copy.
    cycle->dayColor = {0.1f, 0.2f, 0.3f, 1.0f};
    engine::RenderSettings::fogColor = {0.0f, 0.0f, 0.0f, 1.0f};
    engine::Screen::sleepTimeout = engine::SleepTimeout::SystemSetting;
    RunFrames(1, 0.0f);
    EXPECT_EQ(engine::RenderSettings::fogColor, cycle->dayColor);
    EXPECT_FALSE(manager->checkForUpdate);
    EXPECT_EQ(engine::Screen::sleepTimeout, engine::SleepTimeout::NeverSleep);
}

TEST_F(GameManagerTest, FocusFollowsTheApplication) {
    engine::GameObject::Create("Focus")->AddComponent<DetectFocus>();
    RunFrames(1);
    // No frame runs between the switch and the check, so the flag has to change during the call
    // itself.
    engine_.SetFocused(false);
    EXPECT_FALSE(DetectFocus::focused);
    engine_.SetFocused(true);
    EXPECT_TRUE(DetectFocus::focused);
}

TEST_F(GameManagerPlayerTest, ThePlayerFrameRunsAfterStreamingAndBeforeTheSave) {
    // The player's frame counts down earned flight, which marks where in the frame it ran.
    rig.player->flyTimeRemaining = 100.0f;
    std::vector<float> atStreaming, atSave;
    world->generateChunk = [&](World&, RuVoxel::Chunk& chunk) {
        atStreaming.push_back(rig.player->flyTimeRemaining);
        return &chunk;
    };
    world->saveChunk = [&](RuVoxel::Chunk&) {
        atSave.push_back(rig.player->flyTimeRemaining);
        return true;
    };
    const float walkTimer = audio->timeTillNextWalk;
    // As before, the 0.25 s frame passes the limit, so streaming, the player's frame and the save
    // all fall into one frame.
    manager->timeSinceLastSave = GameManager::timeTillSave - 0.1f;
    viewpoint->transform().Translate({1000.0f, 0.0f, 0.0f});
    RunFrames(1, 0.25f);
    ASSERT_FALSE(atStreaming.empty());
    ASSERT_FALSE(atSave.empty());
    EXPECT_FLOAT_EQ(atStreaming.front(), 100.0f) << "the player ran before streaming";
    EXPECT_FLOAT_EQ(atSave.front(), 99.75f) << "the player had not run when the save came";
    EXPECT_FLOAT_EQ(rig.player->flyTimeRemaining, 99.75f) << "the player ran more than once";
    EXPECT_FLOAT_EQ(audio->timeTillNextWalk, walkTimer - 0.25f);

    // Nothing but the manager runs the player's frame.
    manager->playerController = nullptr;
    // Three more frames would take 0.75 s off the flight time if anything else still ran the
    // player.
    RunFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(rig.player->flyTimeRemaining, 99.75f);
}

TEST_F(GameManagerPlayerTest, ThePlayerMovesOnceInEveryPhysicsStep) {
    struct StepCounter : engine::Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& counter = engine::GameObject::Create("Steps")->AddComponent<StepCounter>();
    PutPlayer({0.0f, 20.0f, 0.0f});
    RunFrames(1, 0.0f);
    engine::Input::SetAxis("Vertical", 1.0f);
    // The ground covered in one physics step at full stick.
    const float stride = rig.firstPerson->walkSpeed * engine::Time::fixedDeltaTime();
    // Frames of different lengths hold different numbers of physics steps. The expected distance
    // comes from the counted steps and not from the frame time, so a move made once per frame, or
    // twice per step, would fail.
    for (float frame : {0.02f, 0.06f, 0.1f, 0.01f}) {
        counter.steps = 0;
        const glm::vec3 before = PlayerAt();
        RunFrames(1, frame);
        const glm::vec3 moved = PlayerAt() - before;
        // Height is left out, since only the walk across the ground is measured.
        EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)),
                    static_cast<float>(counter.steps) * stride, 1e-3f)
            << frame << " s, " << counter.steps << " steps";
    }
    // Without the manager's call the player stands still, held stick or not.
    manager->playerController = nullptr;
    const glm::vec3 before = PlayerAt();
    RunFrames(5, 0.1f);
    EXPECT_EQ(PlayerAt(), before);
}

TEST_F(GameManagerPlayerTest, TheSixtySecondSaveStoresThePlayerFirstAndFlushesItLast) {
    PutPlayer({3.5f, 40.0f, -7.25f});
    std::vector<glm::vec3> storedAtChunkSave, playerAtChunkSave;
    world->saveChunk = [&](RuVoxel::Chunk&) {
        // Where nothing has been stored yet this gives NaN, which equals nothing, so the
        // comparison below fails if the chunks were saved before the player.
        storedAtChunkSave.push_back(StoredPlayerPosition());
        playerAtChunkSave.push_back(PlayerAt());
        return true;
    };
    manager->timeSinceLastSave = GameManager::timeTillSave - 0.01f;
    RunFrames(1, 0.02f);
    ASSERT_FALSE(storedAtChunkSave.empty());
    EXPECT_EQ(storedAtChunkSave.front(), playerAtChunkSave.front())
        << "the chunks were saved before the player";
    // The preference file on disc holds the same position after the save.
    const glm::vec3 saved = PlayerAt();
    // Drops the values held in memory, so the next reading has to come from the file.
    engine::Preferences::Reset();
    EXPECT_EQ(StoredPlayerPosition(), saved);
}

TEST_F(GameManagerPlayerTest, QuittingAndHomeStoreWhereThePlayerStands) {
    engine_.scenes().Register("Menu", GameManager::menuBuildIndex, nullptr, 0.0f);
    // Quitting comes first because the engine can still run frames after it, while Home replaces
    // the scene and the player with it.
    for (const char* leave : {"quit", "home"}) {
        // Each way of leaving gets its own x, so the second round cannot pass on the position
        // stored by the first.
        const glm::vec3 at{leave[0] == 'q' ? 12.5f : -4.0f, 31.0f, 8.75f};
        PutPlayer(at);
        if (leave[0] == 'q') {
            engine_.Quit();
        } else {
            manager->Home();
            RunFrames(1);
            ASSERT_EQ(engine_.scenes().activeScene().name(), "Menu");
        }
        engine::Preferences::Reset();
        EXPECT_EQ(StoredPlayerPosition(), at) << leave;
    }
}

TEST_F(GameManagerPlayerTest, WhileRidingNoCreatureBecomesTheTargetAndThePanelHides) {
    PutPlayer({0.0f, 20.0f, 0.0f});
    OfferingCreature& creature = AddCreature(5.0f);
    // AddCreature places it at height 0, about 20.6 from a player at height 20 and out of reach.
    // Lifting it makes the distance 5.
    creature.transform().SetPosition({5.0f, 20.0f, 0.0f});
    OfferingCreature& ridden = AddCreature(0.0f);
    RunFrames(1);
    RunFramesWithCreatures(1, {&creature});
    ASSERT_EQ(manager->GetTargetPony(), &creature);
    ASSERT_TRUE(panel->activeSelf());

    rig.player->MountUp(&ridden);
    ASSERT_TRUE(rig.firstPerson->mounted);
    // Two frames, because the panel hides only in the frame after the target is lost.
    RunFramesWithCreatures(2, {&creature, &ridden});
    EXPECT_EQ(manager->GetTargetPony(), nullptr);
    EXPECT_FALSE(panel->activeSelf());

    rig.player->Dismount();
    RunFramesWithCreatures(1, {&creature});
    EXPECT_EQ(manager->GetTargetPony(), &creature);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(GameManagerTest, ASaveThatFailsTellsThePlayerOnceAndTheNextGoodSaveIsQuiet) {
    RuMessageBox& box = CreateMessageBoxPanel(engine_.scenes().activeScene());
    manager->loadChunks = nullptr;
    world->CreateChunk(0, 0, 0);
    // The callback reads this by reference, so changing it later turns the same callback into a
    // save that succeeds.
    bool diskFull = true;
    world->saveChunk = [&](RuVoxel::Chunk&) {
        return !diskFull;
    };
    RunFrames(1);
    EXPECT_FALSE(manager->Save());
    // The second failure must add no message: one is showing below and none is queued.
    EXPECT_FALSE(manager->Save());
    RunFrames(1);
    ASSERT_NE(box.CurrentMessage(), nullptr);
    EXPECT_EQ(box.CurrentMessage()->Message, GameManager::cannotSaveText);
    EXPECT_EQ(box.QueuedCount(), 0u);
    diskFull = false;
    EXPECT_TRUE(manager->Save());
}

TEST_F(GameManagerTest, HomeAfterAFailedSaveLeavesOnlyWhenThePlayerAgrees) {
    RuMessageBox& box = CreateMessageBoxPanel(engine_.scenes().activeScene());
    engine_.scenes().Register("Menu", GameManager::menuBuildIndex, nullptr, 0.0f);
    manager->loadChunks = nullptr;
    world->CreateChunk(0, 0, 0);
    world->saveChunk = [&](RuVoxel::Chunk&) {
        return false;
    };
    RunFrames(1);
    // The failed save puts up two messages in turn: first that the game cannot save, then the
    // question whether to leave anyway.
    manager->Home();
    RunFrames(1);
    box.ButtonOk->Press(); // the game cannot save
    RunFrames(1);
    ASSERT_NE(box.CurrentMessage(), nullptr);
    EXPECT_EQ(box.CurrentMessage()->Message, GameManager::leaveUnsavedText);
    box.ButtonNo->Press();
    // Gives a wrongly requested load the frames it would need to show itself before the scene is
    // checked.
    RunFrames(2);
    EXPECT_EQ(engine_.scenes().activeScene().name(), "Untitled");
    // This time the question comes up at once, because the failure has already been told, so Yes
    // can be pressed without an OK before it.
    manager->Home();
    RunFrames(1);
    box.ButtonYes->Press();
    RunFrames(2);
    EXPECT_EQ(engine_.scenes().activeScene().name(), "Menu");
}
