/*
 * Checks the round trip between a request to the publisher and its answer, without any overlay.
 * Send stores a completion, and callMsg or callFail on the receiver uses it up. Posted messages
 * wait in a queue until a frame delivers them, while a direct call on the receiver's instance
 * takes effect at once. At most one completion is pending at a time, and it is static, so SetUp
 * and TearDown both clear it.
 */
#include "publisher/PublisherBridge.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "publisher/PublisherMessages.h"
#include "publisher/PublisherReceiver.h"

#include <gtest/gtest.h>

namespace {

class PublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        PublisherMessages::Reset();
        PublisherReceiver::SetPendingCompletion(nullptr);
        engine::GameObject::Create("publisher")->AddComponent<PublisherReceiver>();
        engine_.Frame(0.02f);
    }
    void TearDown() override {
        PublisherBridge::SetService(nullptr);
        PublisherMessages::Reset();
        PublisherReceiver::SetPendingCompletion(nullptr);
    }
    // The completion keeps a reference to the caller's vector, which therefore has to outlive the
    // last answer. One entry per call lets a test see a double answer as well as a wrong one.
    PublisherCompletion Count(std::vector<bool>& answers) {
        return [&answers](bool watched) {
            answers.push_back(watched);
        };
    }
    engine::Engine engine_;
};

} // namespace

TEST_F(PublisherTest, AFailedVideoCompletesOnceWithFalse) {
    std::vector<bool> answers;
    PublisherBridge::Send("ADShowVideo", "Egg", 1, Count(answers));
    // All three are queued before the frame runs. The first uses up the completion, so the second
    // failure and the late success find nothing to answer.
    PublisherMessages::Post("callFail", "closed");
    PublisherMessages::Post("callFail", "closed again");
    PublisherMessages::Post("callMsg", "late success");
    engine_.Frame(0.02f);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(PublisherReceiver::HasPendingCompletion());
}

TEST_F(PublisherTest, AnEmptySuccessLeavesTheCompletionPending) {
    std::vector<bool> answers;
    PublisherBridge::Send("ADShowVideo", "UnlockMoreBlocks", 1, Count(answers));
    PublisherReceiver::Instance()->callMsg("");
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(PublisherReceiver::HasPendingCompletion());
    PublisherReceiver::Instance()->callMsg("done");
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(PublisherTest, ANewRequestReplacesAnUnansweredOne) {
    std::vector<bool> first;
    std::vector<bool> second;
    PublisherBridge::Send("ADShowVideo", "Egg", 1, Count(first));
    PublisherBridge::Send("ADShowVideo", "Egg", 1, Count(second));
    PublisherReceiver::Instance()->callMsg("ok");
    // The replaced request is dropped without a call, not even one with false, so a caller cannot
    // count on hearing back.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(PublisherTest, StandInAnswersArriveInALaterFrame) {
    struct Case {
        StandInMode mode;
        std::vector<bool> expected;
    };
    for (const Case& c :
         {Case{StandInMode::AlwaysReward, {true}}, Case{StandInMode::AlwaysFail, {false}},
          Case{StandInMode::NoVideo, {false}}}) {
        PublisherBridge::SetService(MakeAnsweringService(c.mode));
        std::vector<bool> answers;
        PublisherBridge::Send("ADShowVideo", "Egg", 1, Count(answers));
        // A caller may still be in the middle of its own work when Send returns, so the answer has
        // to wait for a frame.
        EXPECT_TRUE(answers.empty()) << "answered inside Send";
        engine_.Frame(0.02f);
        EXPECT_EQ(answers, c.expected);
    }
}

TEST_F(PublisherTest, AnAnswerForAnAbsentComponentIsDroppedSafely) {
    int calls = 0;
    PublisherMessages::Post("NoVideosAvailable", "");
    engine_.Frame(0.02f);
    // The handler is set only after the first message has had its frame. A count of 2 would mean
    // that message had been kept and delivered late.
    PublisherMessages::SetHandler("NoVideosAvailable", [&calls](const std::string&) { ++calls; });
    PublisherMessages::Post("NoVideosAvailable", "");
    engine_.Frame(0.02f);
    EXPECT_EQ(calls, 1);
}
