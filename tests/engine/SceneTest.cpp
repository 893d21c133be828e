/*
 * Checks scene loading, object templates, transform stamps and the Euler angle conversions. The
 * scene tests register scenes by name and index, ask for a load and then step the engine with
 * RunFrames, because a requested load takes effect only as frames run. The stamp test builds a
 * small family of objects anew for each change in a table and asks the same stamp questions before
 * and after it. The last test works on plain values and needs no engine.
 */
#include "EngineFixture.h"
#include "engine/core/Resources.h"
#include "engine/core/TransformStamp.h"

#include <functional>

using engine::GameObject;

using SceneTest = EngineTest;

TEST_F(SceneTest, LoadingASceneReplacesTheActiveOneAtTheEndOfTheFrame) {
    engine_.scenes().Register("Menu", 1,
                              [](engine::Scene& scene) { GameObject::Create("title", scene); });
    engine_.scenes().Register("Game Scene", 2,
                              [](engine::Scene& scene) { GameObject::Create("world", scene); });
    engine_.scenes().LoadScene(1);
    RunFrames(1);
    // The keeper starts out in the active scene, Menu, and would go away with it if it were not
    // moved to the persistent scene before the next load.
    GameObject* keeper = GameObject::Create("keeper");
    engine_.scenes().DontDestroyOnLoad(keeper);
    // A weak handle turns false once its object is destroyed, so the test can ask about the title
    // after Menu is gone without touching a dead object.
    engine::Weak<GameObject> title(engine_.scenes().activeScene().FindRoot("title"));
    ASSERT_TRUE(title);

    engine_.scenes().LoadScene("Game Scene");
    // LoadScene has only noted the request here; Menu stays active until the frame below has run.
    EXPECT_EQ(engine_.scenes().activeScene().name(), "Menu");
    RunFrames(1);
    EXPECT_EQ(engine_.scenes().activeScene().name(), "Game Scene");
    EXPECT_FALSE(title);
    EXPECT_NE(engine_.scenes().activeScene().FindRoot("world"), nullptr);
    EXPECT_EQ(engine_.scenes().persistentScene().FindRoot("keeper"), keeper);
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    engine_.scenes().Register("Game Scene", 2, nullptr, 0.5f);
    auto load = engine_.scenes().LoadSceneAsync("Game Scene");
    // Activation has to be held back before any frame runs, or the load could finish and switch
    // scenes during the frames below.
    load->allowSceneActivation = false;
    // Ten frames of 0.02 s make 0.2 s, which must leave the progress somewhere between 0.3 and
    // 0.9. The sixty frames further down bring the total to 1.4 s, and by then it stands at
    // exactly 0.9 and waits.
    RunFrames(10, 0.02f);
    EXPECT_GT(load->progress, 0.3f);
    EXPECT_LT(load->progress, 0.9f);
    RunFrames(60, 0.02f);
    EXPECT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_NE(engine_.scenes().activeScene().name(), "Game Scene");
    // Asking again for a scene that is loading gives the same load.
    EXPECT_EQ(engine_.scenes().LoadSceneAsync("Game Scene"), load);
    // The load has already reached its holding point, so a single frame is enough to finish it and
    // make the scene active.
    load->allowSceneActivation = true;
    RunFrames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine_.scenes().activeScene().name(), "Game Scene");
}

TEST_F(SceneTest, TemplatesInstantiateAtAPoseAndMissingPathsGiveNull) {
    // The builder receives the parent, hangs its new root under it and returns that root.
    // Instantiate then gives the returned object the requested pose, which is why the builder sets
    // none.
    engine::Resources::RegisterTemplate("Objects/Test", [](GameObject* parent) {
        GameObject* root = GameObject::Create("Test", parent);
        GameObject::Create("part", root);
        return root;
    });
    GameObject* holder = GameObject::Create("holder");
    GameObject* made =
        engine::Resources::Instantiate("Objects/Test", {1, 2, 3}, glm::quat(1, 0, 0, 0), holder);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), holder);
    EXPECT_EQ(made->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_NE(made->FindChild("part"), nullptr);
    EXPECT_EQ(engine::Resources::Instantiate("Objects/Missing"), nullptr);
    // The path is registered, but as a template and not as an int, so asking for it by that type
    // finds nothing.
    EXPECT_EQ(engine::Resources::Load<int>("Objects/Test"), nullptr);
    // The template was registered through a static call and not on the fixture's engine, so the
    // test takes it back itself to keep the path out of later tests.
    engine::Resources::Unregister("Objects/Test");
}

// A stamp of an object's transform chain holds while nothing that decides its world pose
// changes, and fails after any change of its own pose, an ancestor's, or its place in the tree.
TEST_F(SceneTest, ATransformStampHoldsUntilTheTransformOrAnAncestorChanges) {
    // The objects of one round: self sits under parent, and both parent and stranger sit under
    // grandparent. Stranger is therefore never above self unless a change moves it there.
    struct Family {
        GameObject* grandparent;
        GameObject* parent;
        GameObject* self;
        GameObject* stranger;
    };
    // Each entry is one change that must break a fresh stamp. The name is printed when a check
    // fails, since all entries share the same loop.
    const std::pair<const char*, std::function<void(Family&)>> changes[] = {
        {"own local position",
         [](Family& f) {
             f.self->transform().SetLocalPosition({1, 2, 3});
         }},
        {"own world rotation",
         [](Family& f) {
             f.self->transform().SetRotation(engine::EulerToQuaternion({0, 30, 0}));
         }},
        {"own euler angles",
         [](Family& f) {
             f.self->transform().SetLocalEulerAngles({0, 0, 5});
         }},
        {"own turn",
         [](Family& f) {
             f.self->transform().Rotate({0, 10, 0});
         }},
        {"parent's scale",
         [](Family& f) {
             f.parent->transform().SetLocalScale({2, 2, 2});
         }},
        {"grandparent's position",
         [](Family& f) {
             // Two levels above self, so the stamp has to look past the direct parent.
             f.grandparent->transform().SetPosition({0, 5, 0});
         }},
        {"grandparent's rotation",
         [](Family& f) {
             // The quaternion is given as w, x, y, z, so this is a half turn about the y axis.
             f.grandparent->transform().SetLocalRotation({0, 0, 1, 0});
         }},
        {"moved under a stranger in the same place",
         [](Family& f) {
             f.self->transform().SetParent(&f.stranger->transform(), false);
         }},
        {"parent moved under a stranger",
         [](Family& f) {
             // Self keeps its direct parent here; only the link one level higher changes, and the
             // stamp must still notice.
             f.parent->transform().SetParent(&f.stranger->transform(), true);
         }},
        {"moved to the top",
         [](Family& f) {
             f.self->transform().SetParent(nullptr, false);
         }},
    };
    for (const auto& [name, change] : changes) {
        // A new family each round keeps one change from leaking into the next.
        Family family;
        family.grandparent = GameObject::Create("grandparent");
        family.parent = GameObject::Create("parent", family.grandparent);
        family.self = GameObject::Create("self", family.parent);
        family.stranger = GameObject::Create("stranger", family.grandparent);
        engine::TransformStamp stamp;
        // A stamp that was never taken holds for no transform.
        EXPECT_FALSE(stamp.Holds(family.self->transform())) << name;
        stamp.Take(family.self->transform());
        // Reading, or changing what is not above, keeps it.
        (void)family.self->transform().position();
        family.stranger->transform().SetLocalPosition({9, 9, 9});
        GameObject::Create("child", family.self)->transform().SetLocalPosition({1, 0, 0});
        EXPECT_TRUE(stamp.Holds(family.self->transform())) << name;
        change(family);
        EXPECT_FALSE(stamp.Holds(family.self->transform())) << name;
        // Taking the stamp again accepts the changed state, so a broken stamp can be reused.
        stamp.Take(family.self->transform());
        EXPECT_TRUE(stamp.Holds(family.self->transform())) << name;
        // After the move to the top, self no longer hangs under grandparent and would outlive it,
        // so it is destroyed on its own. The frame that follows lets the destruction finish before
        // the next round.
        if (family.self->transform().parent() == nullptr)
            engine::Destroy(family.self);
        engine::Destroy(family.grandparent);
        RunFrames(1);
    }
}

TEST(Transform, EulerAnglesFollowTheLeftHandedConvention) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    // Forward is +z before turning. A yaw of 90 degrees swings it to +x, and a pitch of 90 degrees
    // tips it down to -y.
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},
        {{0, 180, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        glm::quat q = engine::EulerToQuaternion(c.euler);
        EXPECT_NEAR(glm::distance(q * glm::vec3(0, 0, 1), c.forward), 0.0f, 1e-5f);
    }
    // Angles come back in the range from 0 up to 360: 200 stays 200 and does not turn into -160,
    // and the -10 below returns as 350.
    glm::vec3 back = engine::QuaternionToEuler(engine::EulerToQuaternion({30, 200, 10}));
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, 200, 1e-3);
    EXPECT_NEAR(back.z, 10, 1e-3);
    EXPECT_NEAR(engine::QuaternionToEuler(engine::EulerToQuaternion({-10, 0, 0})).x, 350, 1e-3);
}
