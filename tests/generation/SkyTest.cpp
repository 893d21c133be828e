/*
 * Tests the sky: clouds that drift and are replaced around the player, the day and night cycle,
 * the colours SkyLook lays over it, and the generated cloud meshes. The cloud tests run engine
 * frames and move the player or single clouds to force replacements. The cycle tests start
 * DayNightCycle by hand and step it in tenths of a second, reading results from the light, the
 * camera, the sky body and the shared RenderSettings. The mesh tests need no scene and examine the
 * vertices, colours and triangles that CloudMesh::Build returns.
 */
#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "generation/CloudController.h"
#include "generation/CloudMesh.h"
#include "generation/DayNightCycle.h"
#include "generation/SkyLook.h"
#include "generation/SkyTemplates.h"
#include "generation/WorldScene.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The name is what tells a rain cloud from a normal one in the storm test.
engine::GameObject* NamedCloud(const char* name) {
    return engine::GameObject::Create(name);
}

} // namespace

class CloudControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::InitState(5);
        player = engine::GameObject::Create("Player");
        // Far from the origin, so clouds placed around the world's centre instead of the player
        // would fail the range checks.
        player->transform().SetPosition({1000.0f, 20.0f, -500.0f});
        clouds = &engine::GameObject::Create("Clouds")->AddComponent<CloudController>();
        clouds->CloudPrefabs = {[](engine::GameObject*) {
            return NamedCloud("Cloud");
        }};
        clouds->RainCloudPrefabs = {[](engine::GameObject*) {
            return NamedCloud("Rain");
        }};
        clouds->playerTran = &player->transform();
        // The starting clouds are created in this frame, so the player and both prefab lists have
        // to be set before it.
        RunFrames(1, 0.02f);
    }
    glm::vec3 Offset(engine::GameObject* cloud) const {
        return cloud->transform().position() - player->transform().position();
    }
    engine::GameObject* player = nullptr;
    CloudController* clouds = nullptr;
};

TEST_F(CloudControllerTest, StartsWithTwentyCloudsAroundThePlayer) {
    ASSERT_EQ(clouds->Clouds.size(), 20u);
    for (engine::GameObject* cloud : clouds->Clouds) {
        glm::vec3 at = cloud->transform().position();
        // The extra 0.1 on x leaves room for the drift of the first frame, 0.02 units at one unit
        // a second.
        EXPECT_LE(std::abs(Offset(cloud).x), 140.1f);
        EXPECT_LE(std::abs(Offset(cloud).z), 140.0f);
        EXPECT_GE(at.y, 30.0f);
        EXPECT_LT(at.y, 60.0f);
    }
}

TEST_F(CloudControllerTest, DistantCloudsAreReplacedAheadOneAFrame) {
    // Turned to face east, the player leaves every cloud far behind.
    player->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    player->transform().SetPosition({5000.0f, 20.0f, 0.0f});
    // One replacement a frame takes twenty frames to renew the twenty starting clouds.
    for (int frame = 1; frame <= 20; ++frame) {
        // A replacement removes the distant cloud and appends the new one, so the cloud last in
        // the list now is next to last afterwards. It must not have drifted, because the pass ends
        // for that frame at the replacement.
        engine::GameObject* moving = clouds->Clouds.back();
        float before = moving->transform().position().x;
        RunFrames(1, 0.02f);
        ASSERT_EQ(clouds->Clouds.size(), 20u);
        engine::GameObject* fresh = clouds->Clouds.back();
        glm::vec3 offset = Offset(fresh);
        // New clouds appear 80 to 120 ahead; the lower bound gives way a little for rounding in
        // the turned direction.
        EXPECT_GE(offset.x, 79.9f) << "ahead is east";
        EXPECT_LT(offset.x, 120.0f);
        EXPECT_GE(offset.z, -100.0f) << "aside is south to north";
        EXPECT_LT(offset.z, 100.0f);
        EXPECT_GE(fresh->transform().position().y, 30.0f);
        EXPECT_FLOAT_EQ(moving->transform().position().x, before)
            << "a cloud after the replaced one moved";
    }
    // Ahead up to 119 and aside up to 100: a new cloud may itself lie just past 150.
    for (engine::GameObject* cloud : clouds->Clouds)
        EXPECT_LT(glm::length(glm::vec2(Offset(cloud).x, Offset(cloud).z)), 155.5f);
}

TEST_F(CloudControllerTest, CloudsDriftOneUnitASecondAlongTheirOwnX) {
    engine::GameObject* cloud = clouds->Clouds.front();
    cloud->transform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // local x points south
    glm::vec3 before = cloud->transform().position();
    // Ten steps of 0.1 s make one second, hence one unit. The quarter turn shows that the drift
    // follows the cloud's own axis and not the world's x.
    RunFrames(10, 0.1f);
    glm::vec3 moved = cloud->transform().position() - before;
    EXPECT_NEAR(moved.z, -1.0f, 1e-3f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
}

TEST_F(CloudControllerTest, StormMakesTheNextTenReplacementsRainClouds) {
    clouds->rainChance = -1.0f; // no storm of its own
    // A storm is running while this count is below ten. Each rain cloud adds one, so zero starts a
    // full storm and ten ends it.
    clouds->rainCloudCount = 0;
    std::string kinds;
    for (int i = 0; i < 14; ++i) {
        // Throwing the front cloud far away forces one replacement in the next frame, and the new
        // cloud is then found at the back.
        clouds->Clouds.front()->transform().SetPosition({-9999.0f, 40.0f, 0.0f});
        RunFrames(1, 0.02f);
        kinds += clouds->Clouds.back()->name() == "Rain" ? 'R' : 'c';
    }
    EXPECT_EQ(kinds, "RRRRRRRRRRcccc");
    EXPECT_EQ(clouds->rainCloudCount, 10);
    // A chance this high makes the storm certain. The count reads 0 and not 1 afterwards, so the
    // replacement that started the storm was not itself counted as rain.
    clouds->rainChance = 100.0f;
    clouds->Clouds.front()->transform().SetPosition({-9999.0f, 40.0f, 0.0f});
    RunFrames(1, 0.02f);
    EXPECT_EQ(clouds->rainCloudCount, 0) << "a normal replacement may start a storm";
}

class DayNightCycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* eye = engine::GameObject::Create("Camera");
        eye->transform().SetPosition({3.0f, 40.0f, 7.0f});
        camera = &eye->AddComponent<engine::Camera>();
        // The light starts at 0.5 so that the full-day value of 1 can only have come from the
        // cycle.
        sun = &engine::GameObject::Create("Sun")->AddComponent<engine::Light>(
            engine::LightType::Directional, 0.5f);
        body = engine::GameObject::Create("Sky body");
        cycle = &engine::GameObject::Create("Cycle")->AddComponent<DayNightCycle>();
        cycle->mainCam = camera;
        cycle->directionalLight = sun;
        cycle->celestialBody = &body->transform();
        // Called by hand after the references are set, so the tests can read the starting look
        // without running an engine frame.
        cycle->OnStart();
    }
    // Runs the cycle for `seconds` in steps of 0.1 s.
    void Advance(float seconds) {
        // Rounded because the differences of phase times are not exact in floats: 180.2 - 169
        // comes to slightly under 11.2, and a plain cast would run 111 steps instead of 112.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 10.0f)); ++i)
            cycle->OnUpdate(0.1f);
    }
    // The blend of the current look: 0 day, 1 night.
    float Darkness() const { return (1.0f - sun->intensity) / 0.65f; }
    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
    engine::GameObject* body = nullptr;
    DayNightCycle* cycle = nullptr;
};

TEST_F(DayNightCycleTest, StartsAtFullDay) {
    EXPECT_EQ(camera->backgroundColor, cycle->dayColor);
    EXPECT_EQ(engine::RenderSettings::fogColor, cycle->dayColor);
    EXPECT_FLOAT_EQ(sun->intensity, 1.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity, 0.85f);
}

// 120 s at day, 20 s of dusk, 30 s of night, 20 s of dawn; each hold starts one step into its
// transition, so the held look is within one step (0.1 / 20) of full day or night.
TEST_F(DayNightCycleTest, CycleTakes190SecondsWithHoldsAtBothEnds) {
    // One step is 0.1 / 20 = 0.005 of the blend; the rest is slack for rounding.
    const float step = 0.1f / 20.0f + 1e-4f;
    // The times probe both ends of the holds and the middle of the transitions. Dusk runs from 120
    // to 140 s, so 130.1 s is about half dark; the rows from 191 s on repeat the pattern one 190 s
    // cycle later.
    struct Phase {
        float until; // seconds since start
        float darkness;
        float tolerance;
    } phases[] = {{1.0f, 0.0f, step},   {119.0f, 0.0f, step}, {130.1f, 0.5f, 0.02f},
                  {141.0f, 1.0f, step}, {169.0f, 1.0f, step}, {180.2f, 0.5f, 0.02f},
                  {191.0f, 0.0f, step}, {309.0f, 0.0f, step}, {320.3f, 0.5f, 0.02f}};
    float now = 0.0f;
    for (const Phase& phase : phases) {
        // The table counts from the start, so only the time since the previous row is run.
        Advance(phase.until - now);
        now = phase.until;
        EXPECT_NEAR(Darkness(), phase.darkness, phase.tolerance) << "at " << now << " s";
        EXPECT_EQ(camera->backgroundColor, engine::RenderSettings::fogColor);
    }
}

TEST_F(DayNightCycleTest, NothingChangesDuringAHoldAndTheBodyTurnsHalfPerTransition) {
    // A hold begins one step into its transition, so the look is sampled after that step has been
    // made.
    Advance(1.0f);
    glm::quat held = body->transform().rotation();
    glm::vec4 fog = engine::RenderSettings::fogColor;
    float ambient = engine::RenderSettings::ambientIntensity;
    // Ends at 101 s, still inside the 120 s of day, so the values are compared exactly and without
    // a tolerance.
    Advance(100.0f);
    EXPECT_EQ(body->transform().rotation(), held);
    EXPECT_EQ(engine::RenderSettings::fogColor, fog);
    EXPECT_EQ(engine::RenderSettings::ambientIntensity, ambient);
    // The body sits at the camera, which keeps the sun and moon equally distant wherever the
    // viewer is.
    EXPECT_EQ(body->transform().position(), camera->transform().position());
    Advance(50.0f); // through dusk, into the night hold
    glm::vec3 up = body->transform().rotation() * glm::vec3(0, 1, 0);
    glm::vec3 heldUp = held * glm::vec3(0, 1, 0);
    // A dot product below -0.99 means the two directions are within about 8 degrees of opposite.
    EXPECT_LT(glm::dot(up, heldUp), -0.99f) << "half a turn from day to night";
}

// The whole sky body as the game builds it, coloured by the sky look as the cycle runs.
TEST_F(DayNightCycleTest, StarsComeOutAndTheLightTurnsMoonBlueOnlyAtNight) {
    SkyTemplates::SkyBodyParts parts = SkyTemplates::SkyBody(body);
    ASSERT_NE(parts.stars, nullptr);
    auto* lookObject = engine::GameObject::Create("Look");
    auto& look = lookObject->AddComponent<SkyLook>();
    look.cycle = cycle;
    look.sunLight = sun;
    look.stars = parts.stars;
    // The cycle is advanced by hand first; the engine frame then lets the look component colour
    // the sky from the new state.
    auto settle = [&](float seconds) {
        Advance(seconds);
        RunFrames(1, 0.02f);
    };
    settle(1.0f);
    EXPECT_FLOAT_EQ(parts.stars->material().color.a, 0.0f) << "no stars by day";
    EXPECT_GT(sun->color.r, sun->color.b) << "warm sunlight";
    settle(129.0f); // the middle of dusk
    EXPECT_LT(parts.stars->material().color.a, 0.3f);
    EXPECT_GT(sun->color.r - sun->color.b, 0.4f) << "a golden dusk";
    // Brings the time to about 150 s, well inside the night that runs from 140 to 170 s.
    settle(20.0f); // the night hold
    EXPECT_FLOAT_EQ(parts.stars->material().color.a, 1.0f);
    EXPECT_GT(sun->color.b, sun->color.r) << "cool moonlight";
    EXPECT_GT(engine::RenderSettings::ambientLight.b, engine::RenderSettings::ambientLight.r);
    // The look changes the light's colour but has to leave its strength to the cycle.
    EXPECT_NEAR(sun->intensity, cycle->nightDirectionalIntensity, 0.01f) << "intensities stay";
    // Copied before the look is destroyed, since the reference to it is no longer valid
    // afterwards.
    const glm::vec4 dayAmbient(look.dayAmbient, 1.0f);
    // The ambient light is shared by the scenes, so it must be put back as the look goes away;
    // destroying it immediately makes that visible on the next line.
    engine::DestroyImmediate(lookObject);
    EXPECT_EQ(engine::RenderSettings::ambientLight, dayAmbient) << "other scenes start at day";
}

// Soft edges: the outline is thinner and more see-through than the middle; a rain cloud is
// darker underneath than on top.
TEST(CloudMesh, EdgesAreSoftAndRainCloudsAreDarkUnderneath) {
    // In order: the top, side and underside colours, then the opacity of the edge and of the
    // middle, as the checks below read them.
    const CloudMesh::Shades rain{
        {0.7f, 0.7f, 0.7f}, {0.5f, 0.5f, 0.5f}, {0.3f, 0.3f, 0.3f}, 0.6f, 0.95f};
    const CloudMesh::Meshes meshes = CloudMesh::Build({{{0, 0}, {10, 10}}}, rain);
    float highestCore = 0.0f, highestEdge = 0.0f;
    for (const auto& mesh : {meshes.core, meshes.edge}) {
        const bool edge = mesh == meshes.edge;
        const auto& v = mesh->vertices();
        const auto& c = mesh->colors();
        ASSERT_EQ(c.size(), v.size());
        ASSERT_FALSE(v.empty());
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_FLOAT_EQ(c[i].a, edge ? 0.6f : 0.95f);
            (edge ? highestEdge : highestCore) = std::max(edge ? highestEdge : highestCore, v[i].y);
            if (edge) {
                // Measured across the ground plane with the height left out, so a high vertex near
                // the middle cannot pass as an outer one.
                EXPECT_GT(glm::length(glm::vec2(v[i].x, v[i].z)), 4.0f) << "edges lie outside";
            }
        }
        const auto& n = mesh->normals();
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Faces pointing straight up take the top shade and those pointing straight down the
            // underside shade; the sides are left unchecked.
            if (n[i].y > 0.99f) {
                EXPECT_FLOAT_EQ(c[i].r, 0.7f);
            } else if (n[i].y < -0.99f) {
                EXPECT_FLOAT_EQ(c[i].r, 0.3f);
            }
        }
    }
    EXPECT_GT(highestCore, highestEdge) << "the middle billows above the rim";
}

// The middle is drawn in few large faces, and straight above or below any of its cells one sees
// the face at its height: the top rising ring by ring towards the middle, the floor level.
TEST(CloudMesh, TheMiddleIsJoinedIntoFewFacesThatCoverEveryCell) {
    const CloudMesh::Shades shades{{1, 1, 1}, {0.9f, 0.9f, 0.9f}, {0.8f, 0.8f, 0.8f}, 0.5f, 0.9f};
    const CloudMesh::Meshes meshes =
        CloudMesh::Build({{{0, 0}, {14, 12}}, {{-14, 2}, {6, 5}}}, shades);
    const auto& v = meshes.core->vertices();
    const auto& t = meshes.core->triangles();
    // The heights of the faces facing `way` (up or down) over the point (x, z).
    auto heights = [&](float x, float z, float way) {
        std::set<float> found;
        // Three indices make one triangle, and the loop's bound ignores an incomplete triple at
        // the end.
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const glm::vec3 a = v[static_cast<std::size_t>(t[i])],
                            b = v[static_cast<std::size_t>(t[i + 1])],
                            c = v[static_cast<std::size_t>(t[i + 2])];
            // The cross product follows the winding, so the sign of its y tells whether the face
            // looks up or down. Its length does not matter here.
            const glm::vec3 n = glm::cross(b - a, c - a);
            // Drops faces turned the other way and any that are not exactly level, which removes
            // the sides.
            if (n.y * way <= 0.0f || std::fabs(n.x) + std::fabs(n.z) > 0.0f)
                continue;
            // The sign tells on which side of the edge from p to q the sampled point lies, seen
            // from above; zero means on the line.
            auto side = [&](glm::vec3 p, glm::vec3 q) {
                return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
            };
            const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
            // The point is inside when it lies on the same side of the three edges, whichever way
            // the triangle winds. A point on a shared diagonal matches both triangles, and the set
            // merges their equal heights.
            if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0))
                found.insert(a.y);
        }
        return found;
    };
    int cells = 0;
    std::set<float> tops;
    for (float x = -23.0f; x < 17.0f; x += CloudMesh::cellSize)
        for (float z = -15.0f; z < 15.0f; z += CloudMesh::cellSize) {
            // Moves the sample to the centre of its 2-unit cell, clear of the cell borders: -23
            // lies in the cell from -24 to -22 and stays -23. Rounding down keeps this right for
            // negative positions.
            const float cx = std::floor(x / 2.0f) * 2.0f + 1.0f,
                        cz = std::floor(z / 2.0f) * 2.0f + 1.0f;
            const std::set<float> up = heights(cx, cz, 1.0f), down = heights(cx, cz, -1.0f);
            // Skipped only when both are missing, meaning outside the cloud. A cell with a top but
            // no floor, or the reverse, goes on and fails below.
            if (up.empty() && down.empty())
                continue;
            ++cells;
            // A second height would mean a hidden face buried inside the cloud.
            ASSERT_EQ(up.size(), 1u) << "(" << cx << ", " << cz << ")";
            EXPECT_EQ(down, std::set<float>{0.0f}) << "(" << cx << ", " << cz << ")";
            tops.insert(*up.begin());
        }
    EXPECT_EQ(tops, (std::set<float>{3.0f, 4.0f, 5.0f})) << "three rings rise to the middle";
    // Six indices make one rectangular face, while a top and a floor for each cell would already
    // take two faces per cell.
    EXPECT_LT(t.size() / 6, static_cast<std::size_t>(2 * cells))
        << "fewer faces, sides and all, than the cells' tops and floors alone";
}

// As the world scene sets the body up: the sun low in the south-east by day, and by night the
// moon there while the sun is well below the horizon.
TEST_F(DayNightCycleTest, TheSunSetsAndTheMoonRisesInTheSouthEast) {
    // Set after the cycle has started, so the expected angles rely on the cycle turning the body
    // onward from the rotation it has.
    body->transform().SetEulerAngles(WorldScene::skyBodyStart);
    auto sunDirection = [&] {
        return body->transform().rotation() * glm::vec3(0, 1, 0);
    };
    Advance(1.0f);
    const glm::vec3 day = sunDirection();
    // The sine of 30 degrees is 0.5, and the tolerance allows a little over one degree.
    EXPECT_NEAR(day.y, 0.5f, 0.02f) << "30 degrees up";
    EXPECT_GT(day.x, 0.0f) << "east";
    EXPECT_LT(day.z, 0.0f) << "south";
    Advance(149.0f); // the night hold
    // The moon is on the far side of the body from the sun, so its direction is the sun's
    // reversed. Half a turn after day it stands where the sun did, with the sun 30 degrees below
    // the horizon.
    const glm::vec3 moon = -sunDirection();
    EXPECT_NEAR(moon.y, 0.5f, 0.02f);
    EXPECT_GT(glm::dot(moon, day), 0.99f) << "where the sun stood";
}
