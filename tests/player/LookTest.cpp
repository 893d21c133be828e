/*
 * Checks how PlayerLook turns look input into rotation: yaw goes to the body, pitch to the camera,
 * and in VR the holder between them cancels the yaw that the body copies. The tests drive this
 * small hierarchy through Look, which sets both axes, polls the input and runs one LookRotation,
 * then read the angles back with Yaw and Pitch. Rotation adds up from call to call within a test,
 * so an expected angle builds on the ones before it.
 */
#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "player/PlayerLook.h"

#include <unistd.h>

#include <filesystem>
#include <glm/gtc/quaternion.hpp>

// The look law on a bare body, camera holder and camera, with the look axes set by hand.
class LookTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = std::filesystem::temp_directory_path() / ("hh-look-" + std::to_string(::getpid()));
        engine::Paths::SetRoot(root_);
        engine::Preferences::Reset();
        engine::XRSettings::enabled = false;
        // The source is static and outlives a test, so it is cleared before the next one starts.
        // With none set, the sensitivity comes from the stored preference.
        PlayerLook::SetSensitivitySource(nullptr);
        // Look axes are deltas, as every look device reports them.
        engine::Input::MarkUnbounded("Mouse X");
        engine::Input::MarkUnbounded("Mouse Y");
        body = engine::GameObject::Create("Body");
        holder = engine::GameObject::Create("Holder", body);
        camera = engine::GameObject::Create("Camera", holder);
        look.xSpeed = 3.0f;
        look.ySpeed = 2.5f;
        look.MinimumX = -70.0f;
        look.MaximumX = 85.0f;
        look.Init(body->transform(), camera->transform(), holder);
    }
    // The preferences are deleted while the root still points at the temporary folder, so those in
    // the default place are left alone.
    void TearDown() override {
        engine::XRSettings::enabled = false;
        engine::Preferences::DeleteAll();
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        std::filesystem::remove_all(root_);
    }
    void Look(float x, float y) {
        engine::Input::SetAxis("Mouse X", x);
        engine::Input::SetAxis("Mouse Y", y);
        engine::Input::Poll();
        look.LookRotation(body->transform(), camera->transform());
    }
    // For a turn by a about x, q.x is sin(a/2) and q.w is cos(a/2), so twice the arctangent of
    // their quotient gives a back with its sign. At -70 degrees the quotient is about -0.70 and
    // the result -70, where an Euler angle could read 290.
    static float Pitch(const engine::Transform& t) {
        glm::quat q = t.localRotation();
        return 2.0f * glm::degrees(std::atan(q.x / q.w));
    }
    static float Yaw(const engine::Transform& t) { return t.localEulerAngles().y; }

    PlayerLook look;
    engine::GameObject* body = nullptr;
    engine::GameObject* holder = nullptr;
    engine::GameObject* camera = nullptr;

private:
    std::filesystem::path root_;
};

TEST_F(LookTest, OneUnitOfMouseXTurnsTheBodyBySensitivityTimesTheGain) {
    // The stored sensitivity, 2 when never chosen, then a chosen one.
    Look(1.0f, 0.0f);
    EXPECT_NEAR(Yaw(body->transform()), 2.0f * 3.0f, 1e-3f);
    engine::Preferences::SetFloat("Sensitivity", 0.5f);
    Look(-1.0f, 0.0f);
    // The chosen 0.5 replaces the default 2 at the next call: -1 * 0.5 * 3 = -1.5 on top of 6.
    EXPECT_NEAR(Yaw(body->transform()), 6.0f - 1.5f, 1e-3f);
    PlayerLook::SetSensitivitySource([] { return 4.0f; });
    Look(0.5f, 0.0f);
    // A source wins over the stored 0.5: 0.5 * 4 * 3 = 6 more, 10.5 in all.
    EXPECT_NEAR(Yaw(body->transform()), 4.5f + 6.0f, 1e-3f);
    EXPECT_NEAR(Pitch(camera->transform()), 0.0f, 1e-4f) << "yaw turns the body only";
}

TEST_F(LookTest, PitchStaysWithinItsLimitsWhateverTheInputAndTheClampSetting) {
    for (bool clampSetting : {true, false}) {
        look.clampVerticalRotation = clampSetting;
        for (float push : {1.0f, 40.0f, -40.0f, 500.0f, -500.0f, 7.0f}) {
            SCOPED_TRACE(push);
            // Ten equal pushes in a row keep pressing after a limit is reached, and the changes of
            // sign then swing the view across the whole range.
            for (int i = 0; i < 10; ++i) {
                Look(0.0f, push);
                const float pitch = Pitch(camera->transform());
                EXPECT_GE(pitch, look.MinimumX - 1e-3f);
                EXPECT_LE(pitch, look.MaximumX + 1e-3f);
            }
        }
    }
    for (int i = 0; i < 5; ++i)
        Look(0.0f, 10.0f);
    EXPECT_NEAR(Pitch(camera->transform()), look.MinimumX, 1e-3f) << "pushing up looks up";
}

TEST_F(LookTest, VrResetsTheTiltOnceAndFollowsTheHeadsetAndLeavingItKeepsItsView) {
    Look(0.0f, -10.0f);
    ASSERT_GT(Pitch(camera->transform()), 10.0f);
    engine::XRSettings::enabled = true;
    Look(0.0f, 0.0f);
    // The first call in VR sets the camera to exactly no rotation, dropping the tilt made above.
    EXPECT_EQ(camera->transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The headset turns the camera; the body follows its yaw, the holder undoes it.
    camera->transform().SetLocalEulerAngles({20.0f, 40.0f, 0.0f});
    Look(0.0f, 0.0f);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 20.0f, 1e-3f) << "not reset again";
    EXPECT_NEAR(Yaw(body->transform()), 40.0f, 1e-3f);
    // 320 is -40 taken into 0 to 360. Down the chain that makes 40 - 40 + 40, so the camera's
    // world yaw stays where the headset points.
    EXPECT_NEAR(Yaw(holder->transform()), 320.0f, 1e-3f);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 40.0f, 1e-3f);
    engine::XRSettings::enabled = false;
    Look(0.0f, 0.0f);
    EXPECT_EQ(holder->transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(look.xrPreviousEnabled);
    EXPECT_NEAR(Yaw(body->transform()), 40.0f, 1e-3f) << "the heading from before the headset";
    EXPECT_NEAR(Pitch(camera->transform()), 20.0f, 1e-3f);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 40.0f, 1e-3f);
    Look(1.0f, 0.0f);
    // The mouse continues from the heading taken over in VR. A target still at the old heading of
    // 0 would give 6 here, not 46.
    EXPECT_NEAR(Yaw(body->transform()), 40.0f + 2.0f * 3.0f, 1e-3f) << "and the mouse goes on";
}
