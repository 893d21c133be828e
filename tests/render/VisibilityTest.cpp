/*
 * Checks when a renderer counts as visible, by moving one small triangle about a camera and asking
 * IsVisibleToAnyCamera after each move. The fixture builds a fresh camera and triangle for each
 * test, and Visible sets the position before it asks. Changes to the camera, the layer and the
 * renderer carry over from one check to the next, so the order of checks within a test matters.
 */
#include "engine/render/Visibility.h"

#include "engine/EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

namespace {

class VisibilityTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        camera = &engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        auto mesh = std::make_shared<engine::Mesh>();
        const glm::vec3 corners[] = {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
        mesh->SetVertices(corners);
        mesh->SetTriangles(std::vector<std::int32_t>{0, 1, 2});
        // The bounds come from the vertices, so this has to follow SetVertices.
        mesh->RecalculateBounds();
        shown = engine::GameObject::Create("Shown");
        shown->AddComponent<engine::MeshFilter>().SetMesh(mesh);
        renderer = &shown->AddComponent<engine::MeshRenderer>();
    }
    bool Visible(glm::vec3 at) {
        shown->transform().SetPosition(at);
        return engine::IsVisibleToAnyCamera(*renderer);
    }
    engine::Camera* camera = nullptr;
    engine::GameObject* shown = nullptr;
    engine::MeshRenderer* renderer = nullptr;
};

TEST_F(VisibilityTest, OnlyWhatLiesInTheViewOfAnEnabledCameraThatDrawsItsLayerIsVisible) {
    EXPECT_TRUE(Visible({0.0f, 0.0f, 5.0f}));
    EXPECT_FALSE(Visible({0.0f, 0.0f, -5.0f})) << "behind";
    EXPECT_FALSE(Visible({40.0f, 0.0f, 5.0f})) << "off to the side";
    EXPECT_FALSE(Visible({0.0f, 0.0f, 2000.0f})) << "past the far plane";
    // All bits stay set but bit 3.
    camera->cullingMask = ~(1 << 3);
    shown->SetLayer(3);
    EXPECT_FALSE(Visible({0.0f, 0.0f, 5.0f})) << "a layer the camera leaves out";
    // Back on a drawn layer, so the disabled camera is the one cause left.
    shown->SetLayer(0);
    camera->SetEnabled(false);
    EXPECT_FALSE(Visible({0.0f, 0.0f, 5.0f})) << "a switched-off camera sees nothing";
    renderer->SetEnabled(false);
    camera->SetEnabled(true);
    EXPECT_FALSE(Visible({0.0f, 0.0f, 5.0f})) << "a switched-off renderer is never visible";
}

TEST_F(VisibilityTest, ACameraDrawingIntoATextureCountsToo) {
    // The half turn points this camera down -z, so that later the film camera alone can see z = 5.
    camera->gameObject().transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    EXPECT_FALSE(Visible({0.0f, 0.0f, 5.0f}));
    auto& film = engine::GameObject::Create("Film")->AddComponent<engine::Camera>();
    film.SetTargetTexture(std::make_shared<engine::RenderTexture>(64, 64, 16));
    EXPECT_TRUE(Visible({0.0f, 0.0f, 5.0f}));
}

} // namespace
