#include "PlayerFixture.h"
#include "blocks/BlockWater.h"
#include "player/RuXRManager.h"

#include <array>
#include <cmath>

// Where the picture begins, the corners of the near clipping plane must stay out of every solid
// block however the player presses against walls, ceilings and the shore; otherwise the view
// fills with a block's inside.
class CameraClearanceTest : public PlayerTest {
protected:
    // The corners for a view of this field of view and aspect, from the camera as it stands.
    std::array<glm::vec3, 4> NearCorners(float fieldOfView, float aspect) const {
        const engine::Camera& camera = *rig.camera;
        const glm::quat turn = camera.transform().rotation();
        const float h = camera.nearClipPlane * std::tan(glm::radians(fieldOfView) * 0.5f);
        const float w = h * aspect;
        std::array<glm::vec3, 4> corners{};
        int i = 0;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[static_cast<std::size_t>(i++)] =
                    camera.transform().position() +
                    turn * glm::vec3(sx * w, sy * h, camera.nearClipPlane);
        return corners;
    }
    bool InSolid(glm::vec3 p) const {
        BlockRef block =
            world->GetBlock(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                            static_cast<int>(std::lround(p.z)));
        return block && !block->IsWater() && block->IsSolid(Direction::up);
    }
    // Runs frames with the given input held, checking the screen's and the headset's views.
    void PressFor(int frames, const char* what) {
        for (int frame = 0; frame < frames; ++frame) {
            RunFrames(1);
            for (auto [fov, aspect] : {std::pair{rig.camera->fieldOfView, 16.0f / 9.0f},
                                       std::pair{RuXRManager::vrFieldOfView, 0.89f}})
                for (glm::vec3 corner : NearCorners(fov, aspect))
                    ASSERT_FALSE(InSolid(corner))
                        << what << ", frame " << frame << ", field of view " << fov << ": corner ("
                        << corner.x << ", " << corner.y << ", " << corner.z << ")";
        }
    }
    void Hold(float vertical, float horizontal, float lookUp) {
        engine::Input::SetAxis("Vertical", vertical);
        engine::Input::SetAxis("Horizontal", horizontal);
        engine::Input::SetAxis("Mouse Y", lookUp);
    }
};

TEST_F(CameraClearanceTest, WallsCeilingsAndTheShoreNeverCutIntoTheView) {
    Ground(kLand);
    // A wall east of the player, three high, and a low ceiling over the strip beside it.
    for (int z = -10; z < 10; ++z)
        for (int y = kLand + 1; y <= kLand + 3; ++y)
            Fill(3, y, z);
    for (int z = -10; z < 10; ++z)
        Fill(2, kLand + 3, z);
    Rebuild();
    Put({0.0f, Standing(kLandSurface), 0.0f}, 90.0f);
    Hold(1.0f, 0.0f, 0.5f);
    PressFor(60, "walking into the wall, looking up");
    Hold(1.0f, 1.0f, -1.5f);
    PressFor(60, "sliding along it, looking down");
    Hold(0.6f, -1.0f, 1.0f);
    engine::Input::SetButton("Jump", true);
    PressFor(60, "jumping under the ceiling");
    engine::Input::SetButton("Jump", false);
}

TEST_F(CameraClearanceTest, SwimmingAlongTheShoreKeepsTheViewOutOfTheBank) {
    Ground(7);
    for (int x = -10; x < 10; ++x)
        for (int z = -10; z < 10; ++z)
            for (int y = 8; y <= 10; ++y) {
                if (x >= 3)
                    Fill(x, y, z);
                else
                    world->SetBlock(x, y, z, MakeRef<BlockWater>());
            }
    Rebuild();
    Put({1.0f, 9.2f, 0.0f}, 80.0f);
    Hold(1.0f, 0.4f, -1.0f);
    PressFor(80, "swimming into the bank, looking down");
    Hold(1.0f, -0.4f, 2.0f);
    PressFor(80, "swimming along it, looking up");
}
