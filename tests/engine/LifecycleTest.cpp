/*
 * Runs small object trees through the fixture's engine and checks callback order, fixed stepping,
 * delayed destruction, activation, component lookup and transforms. Recorder components append
 * entries such as "a.Update" to one journal. Tests clear it between phases, so that a comparison
 * covers just the frames run since then.
 */
#include "EngineFixture.h"
#include "engine/core/Time.h"

using engine::GameObject;

using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, CallbacksRunInFrameOrderWithStartBeforeTheFirstUpdate) {
    auto& journal = journal_;
    GameObject* object = GameObject::Create("a");
    object->AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    journal.clear();

    // A frame of 0.02 pays for exactly one fixed step, and Start comes before that step too, not
    // only before Update.
    engine_.Frame(0.02f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    journal.clear();
    engine_.Frame(0.01f); // not enough time for a physics step
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsCatchUpWithTheElapsedTime) {
    auto& journal = journal_;
    GameObject::Create("a")->AddComponent<Recorder>(journal, "a");
    // Uses up Start and one whole step, so the next frame begins with no time left over.
    engine_.Frame(0.02f);
    journal.clear();
    // 0.07 holds three steps of 0.02 and leaves 0.01.
    engine_.Frame(0.07f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.FixedUpdate"), 3);
    journal.clear();
    engine_.Frame(0.01f); // the 0.01 left over plus this one make a step
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.FixedUpdate"), 1);
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndTakesChildren) {
    auto& journal = journal_;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    parent->AddComponent<Recorder>(journal, "p");
    child->AddComponent<Recorder>(journal, "c");
    // The weak reference turns empty when the object goes, so the test can ask about the child
    // without touching a dead pointer.
    engine::Weak<GameObject> watchChild(child);
    RunFrames(1);
    journal.clear();

    // Asks for the destruction from inside Update, while the late update of the same frame is
    // still to come.
    struct Destroyer : engine::Component {
        GameObject* target;
        explicit Destroyer(GameObject* t) : target(t) {}
        void Update() override { engine::Destroy(target); }
    };
    GameObject::Create("destroyer")->AddComponent<Destroyer>(parent);
    RunFrames(1); // the destroyer starts this frame and destroys
    EXPECT_FALSE(watchChild);
    // Both still got this frame's late update before they went.
    auto lateP = std::find(journal.begin(), journal.end(), "p.LateUpdate");
    auto destroyP = std::find(journal.begin(), journal.end(), "p.OnDestroy");
    // Destroy was called on the parent alone; the child's entry shows that it went along.
    auto destroyC = std::find(journal.begin(), journal.end(), "c.OnDestroy");
    EXPECT_NE(lateP, journal.end());
    EXPECT_LT(lateP, destroyP);
    EXPECT_NE(destroyC, journal.end());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.OnDestroy"), 1);
}

TEST_F(LifecycleTest, InactiveObjectsSkipUpdatesAndStartWhenActivated) {
    auto& journal = journal_;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    // The parent is inactive before the component is added, so even Awake and OnEnable are held
    // back.
    parent->SetActive(false);
    child->AddComponent<Recorder>(journal, "c");
    RunFrames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());

    // The whole sequence arrives now, in the same order as for an object that was active from the
    // beginning.
    parent->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start",
                                                 "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
    journal.clear();
    // SetActive journals OnDisable itself; no frame has to run.
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, ComponentLookupsOnSelfAncestorsAndDescendants) {
    struct Marker : engine::Component {
        int id;
        explicit Marker(int i) : id(i) {}
    };
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", root);
    GameObject* leafA = GameObject::Create("leafA", middle);
    GameObject* leafB = GameObject::Create("leafB", middle);
    root->AddComponent<Marker>(1);
    leafA->AddComponent<Marker>(2);
    leafB->AddComponent<Marker>(3);

    EXPECT_EQ(middle->GetComponent<Marker>(), nullptr);
    // The upward search begins at the object itself: leafB finds its own 3, while middle has no
    // marker and goes on to the root's 1.
    EXPECT_EQ(leafB->GetComponentInParent<Marker>()->id, 3);
    EXPECT_EQ(middle->GetComponentInParent<Marker>()->id, 1);
    EXPECT_EQ(middle->GetComponentInChildren<Marker>()->id, 2);
    // An inactive leafA is passed over, so the search finds leafB's 3 unless the argument true
    // lets inactive objects in.
    leafA->SetActive(false);
    EXPECT_EQ(middle->GetComponentInChildren<Marker>()->id, 3);
    EXPECT_EQ(middle->GetComponentInChildren<Marker>(true)->id, 2);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 3u);
}

TEST_F(LifecycleTest, SiblingOrderAndReparentingKeepTheWorldPose) {
    GameObject* holder = GameObject::Create("holder");
    holder->transform().SetPosition({10, 0, 0});
    holder->transform().SetEulerAngles({0, 90, 0});
    GameObject* a = GameObject::Create("a", holder);
    GameObject* b = GameObject::Create("b", holder);
    GameObject* c = GameObject::Create("c", holder);
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(holder->transform().GetChild(0), &c->transform());
    // The order is now c, a, b.
    EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
    // Moving a to the end gives c, b, a.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(holder->transform().GetChild(2), &a->transform());

    GameObject* loose = GameObject::Create("loose");
    loose->transform().SetPosition({10, 0, 1});
    // The world position stays, so the local one has to be recomputed against the holder's
    // position and yaw.
    loose->transform().SetParent(&holder->transform());
    EXPECT_NEAR(glm::distance(loose->transform().position(), glm::vec3(10, 0, 1)), 0.0f, 1e-5f);
    // Yaw 90 turns the holder's +x into -z, so the world offset +z is local -x.
    EXPECT_NEAR(glm::distance(loose->transform().localPosition(), glm::vec3(-1, 0, 0)), 0.0f,
                1e-5f);
    // Forward is the local +z, which a yaw of 90 carries to +x.
    EXPECT_NEAR(glm::distance(holder->transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}
