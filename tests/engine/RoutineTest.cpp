/*
 * Checks at which point of a frame coroutines resume and what ends them. StartRoutine runs the
 * body up to its first wait; NextFrame then resumes after Update and EndOfFrame after LateUpdate.
 * A routine belongs to the component that started it, and it ends by finishing, by being stopped,
 * or when its owner is deactivated or destroyed.
 */
#include "EngineFixture.h"
#include "engine/core/Time.h"

using engine::EndOfFrame;
using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;
using engine::WaitUntil;

using RoutineTest = EngineTest;

namespace {

// Counts once per frame waited and once more at the end, so a full run adds frames + 1. With zero
// frames it never waits and finishes inside StartRoutine. The counter is held by reference and has
// to outlive the routine.
Routine CountFrames(int& counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++counter;
        co_await NextFrame{};
    }
    ++counter;
}

Routine Journal(std::vector<std::string>& journal) {
    journal.push_back("routine.begin");
    co_await NextFrame{};
    journal.push_back("routine.afterFrame");
    co_await EndOfFrame{};
    journal.push_back("routine.endOfFrame");
}

// Awaiting another routine holds this one back until the inner one has ended, through all of its
// own waits.
Routine Nested(std::vector<std::string>& journal) {
    journal.push_back("outer.begin");
    co_await Journal(journal);
    journal.push_back("outer.end");
}

Routine WaitSeconds(double& resumedAt, double seconds) {
    co_await WaitForSeconds{seconds};
    resumedAt = engine::Time::time();
}

} // namespace

TEST_F(RoutineTest, RunsAtOnceThenAfterUpdateThenAtTheEndOfTheFrame) {
    auto& journal = journal_;
    GameObject* object = GameObject::Create("a");
    auto& recorder = object->AddComponent<Recorder>(journal, "a");
    // Gets Start out of the way, so that it does not appear in the frame compared below.
    RunFrames(1);
    journal.clear();
    recorder.StartRoutine(Journal(journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"routine.begin"}));
    journal.clear();
    RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "routine.afterFrame",
                                                 "a.LateUpdate", "routine.endOfFrame"}));
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndInsideTheCaller) {
    auto& journal = journal_;
    auto& owner = GameObject::Create("a")->AddComponent<Recorder>(journal, "a");
    RunFrames(1);
    journal.clear();
    owner.StartRoutine(Nested(journal));
    RunFrames(1);
    std::vector<std::string> routineSteps;
    // The owner's callbacks go to the same journal; their "a." prefix tells them apart.
    for (const auto& entry : journal)
        if (!entry.starts_with("a."))
            routineSteps.push_back(entry);
    // One frame is enough: the inner routine ends at the end of the frame, and the outer one goes
    // on at once without waiting for another.
    EXPECT_EQ(routineSteps,
              (std::vector<std::string>{"outer.begin", "routine.begin", "routine.afterFrame",
                                        "routine.endOfFrame", "outer.end"}));
}

TEST_F(RoutineTest, ManyRoutinesWaitFramesAtOnce) {
    struct Host : engine::Component {};
    auto& host = GameObject::Create("host")->AddComponent<Host>();
    // Sized once and never grown, so the references handed to the routines stay valid.
    std::vector<int> counters(100, 0);
    for (int i = 0; i < 100; ++i)
        host.StartRoutine(CountFrames(counters[static_cast<std::size_t>(i)], i % 5));
    RunFrames(10);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(counters[static_cast<std::size_t>(i)], i % 5 + 1);
    // Finished routines leave the scheduler, including the twenty that never waited.
    EXPECT_EQ(engine_.scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, WaitForSecondsResumesAtTheFirstUpdateAfterTheTime) {
    struct Host : engine::Component {};
    auto& host = GameObject::Create("host")->AddComponent<Host>();
    // No real time is negative, so -1 means not resumed yet.
    double resumedAt = -1.0;
    host.StartRoutine(WaitSeconds(resumedAt, 0.5));
    // Three frames reach 0.375, short of the 0.5 asked for; the fourth reaches it exactly, and
    // that already counts.
    RunFrames(3, 0.125f); // steps that add up exactly
    EXPECT_EQ(resumedAt, -1.0);
    RunFrames(1, 0.125f);
    EXPECT_EQ(resumedAt, 0.5);
}

TEST_F(RoutineTest, WaitUntilChecksAfterEachUpdate) {
    struct Host : engine::Component {};
    auto& host = GameObject::Create("host")->AddComponent<Host>();
    bool pressed = false;
    int resumed = 0;
    // The variables come in as parameters and not as captures: a coroutine keeps its parameters,
    // but the closure object is gone after this statement.
    host.StartRoutine([](bool& flag, int& count) -> Routine {
        co_await WaitUntil{[&flag] {
            return flag;
        }};
        ++count;
    }(pressed, resumed));
    RunFrames(3);
    EXPECT_EQ(resumed, 0);
    pressed = true;
    RunFrames(1);
    EXPECT_EQ(resumed, 1);
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerAndWhenAsked) {
    struct Host : engine::Component {};
    GameObject* object = GameObject::Create("host");
    auto& host = object->AddComponent<Host>();
    int a = 0;
    int b = 0;
    auto handle = host.StartRoutine(CountFrames(a, 1000));
    host.StartRoutine(CountFrames(b, 1000));
    RunFrames(3);
    host.StopRoutine(handle);
    RunFrames(3);
    // One count at the start and one for each of three frames; b went on for three more and has 7.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);

    object->SetActive(false); // deactivation stops routines too
    RunFrames(2);
    EXPECT_EQ(b, 7);
    object->SetActive(true);
    // The old routine does not come back with activation, so a new one is started, which counts to
    // 8 at once.
    host.StartRoutine(CountFrames(b, 1000));
    engine::Destroy(object);
    RunFrames(3); // destruction waits for the end of the first of these frames
    // The new routine resumes once more, in the frame at whose end its owner goes.
    EXPECT_EQ(b, 9);
    EXPECT_EQ(engine_.scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnOwner) {
    GameObject* object = GameObject::Create("self-destruct");
    struct Host : engine::Component {};
    auto& host = object->AddComponent<Host>();
    engine::Weak<GameObject> watch(object);
    int after = 0;
    host.StartRoutine([](GameObject* self, int& count) -> Routine {
        // Leaves StartRoutine first, so that the owner is destroyed while the scheduler is
        // resuming the routine.
        co_await NextFrame{};
        engine::DestroyImmediate(self);
        ++count; // the frame is released only once the routine next waits
        co_await NextFrame{};
        ++count;
    }(object, after));
    RunFrames(3);
    EXPECT_FALSE(watch);
    // The second count is never reached, although two more frames have run.
    EXPECT_EQ(after, 1);
}
