/*
 * Builds two scenes: a night yard of directional and shaped blocks, and a wall of cards with the
 * icon of each catalogue entry. The yard works through static hooks: FacingBlock lends Facing a
 * heading while a block is made, and PlayerLocator gets a fixed position that holds a door open.
 * The icon demo prepares cards and entries while the scene is built, but leaves drawing to
 * IconSheet::Start, when the renderer is running. The sheet's camera pointer and card list must
 * therefore be complete before Start.
 */
#include "app/demos/DemoStage.h"
#include "app/demos/Demos.h"
#include "blocks/BlockDoor.h"
#include "blocks/BlockFence.h"
#include "blocks/BlockHalfRoof.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockStairs.h"
#include "blocks/BlockTemplates.h"
#include "blocks/BlockTorch.h"
#include "blocks/BlockTorchWall.h"
#include "blocks/BlockTrapdoor.h"
#include "blocks/CubeBlocks.h"
#include "blocks/Facing.h"
#include "blocks/PlayerLocator.h"
#include "blocks/ShapedBlockTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Materials.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "inventory/InventoryScene.h"
#include "world/BlockCatalogue.h"
#include "world/BlockObj.h"
#include "world/World.h"

#include <cmath>

namespace app::demos {
namespace {

using engine::GameObject;

// Blocks that face a direction take it from the heading when they are made.
template <typename Kind>
BlockRef FacingBlock(float yaw) {
    // The source is global, so it is set just for this one construction and cleared again.
    // Otherwise later blocks would go on taking this heading. The lambda copies yaw and holds no
    // reference to the parameter.
    Facing::SetHeadingSource([yaw] { return yaw; });
    BlockRef block = MakeRef<Kind>();
    Facing::SetHeadingSource(nullptr);
    return block;
}

// Stairs and half roofs looking north, east, south and west, a fence line with a corner,
// torches.
void Yard(World& world) {
    const float headings[] = {0.0f, 90.0f, 180.0f, 270.0f};
    // One heading per column: x = 0, 2, 4 and 6 face 0, 90, 180 and 270 degrees, with stairs at z
    // = 2 and half roofs at z = 4.
    for (int i = 0; i < 4; ++i) {
        Put(world, i * 2, 2, 2, FacingBlock<BlockStairs>(headings[i]));
        Put(world, i * 2, 2, 4, FacingBlock<BlockHalfRoof>(headings[i]));
    }
    for (int x = -6; x <= -2; ++x)
        Put(world, x, 2, 1, MakeRef<BlockFence>());
    // Starts at z = 2 because the row above already holds the corner post at x = -6, z = 1.
    for (int z = 2; z <= 4; ++z)
        Put(world, -6, 2, z, MakeRef<BlockFence>());
    Put(world, -4, 2, 4, MakeRef<BlockTorch>());
    Put(world, 9, 2, 3, MakeRef<BlockTorch>());
    Put(world, 3, 2, 6, MakeRef<BlockTorch>());
    Put(world, 8, 2, 6, FacingBlock<BlockTrapdoor>(0.0f));
    Put(world, 9, 2, 6, FacingBlock<BlockTrapdoor>(90.0f));
}

// A brick house front with three doors set into it, wall torches between them and a ladder up
// its side; three more doors stand free in front.
void HouseFront(World& world) {
    const int wallZ = 10;
    for (int x = -2; x <= 8; ++x)
        for (int y = 2; y <= 5; ++y) {
            // Each doorway is two cells high, y = 2 and 3, so 6 of the 44 wall cells stay open.
            bool doorway = (x == 0 || x == 3 || x == 6) && y <= 3;
            if (!doorway)
                Put(world, x, y, wallZ, MakeRef<BlockStoneBrick>());
        }
    // A door is put at the lower cell alone, and the cell above it at y = 3 stays free of bricks.
    Put(world, 0, 2, wallZ, FacingBlock<BlockDoor>(0.0f));
    Put(world, 3, 2, wallZ, FacingBlock<BlockDoorBlue>(0.0f));
    Put(world, 6, 2, wallZ, FacingBlock<BlockDoorPink>(0.0f));
    // One cell in front of the wall, on the side the camera looks from; inside the wall plane they
    // would replace bricks.
    Put(world, 1, 3, wallZ - 1, FacingBlock<BlockTorchWall>(0.0f));
    Put(world, 5, 3, wallZ - 1, FacingBlock<BlockTorchWall>(0.0f));
    for (int y = 2; y <= 5; ++y)
        Put(world, -2, y, wallZ - 1, FacingBlock<BlockLadder>(0.0f));
    Put(world, -3, 2, 7, FacingBlock<BlockDoorGreen>(90.0f));
    Put(world, 11, 2, 7, FacingBlock<BlockDoorYellow>(270.0f));
    Put(world, 12, 2, 4, FacingBlock<BlockDoorPurple>(0.0f));
}

void Night(engine::Scene& scene) {
    const glm::vec4 dark{0.04f, 0.05f, 0.11f, 1.0f};
    // The fog and the camera background share one colour, so distant floor blends into the night
    // sky.
    SetFog(dark, 18.0f, 45.0f, 0.22f);
    AddDirectionalLight(scene, "Moon", {55.0f, -30.0f, 0.0f}, 0.12f, {0.6f, 0.7f, 1.0f});
    AddDemoCamera(scene, {{3.0f, 7.5f, -5.5f}, {3.0f, 2.5f, 6.0f}},
                  {{1.0f, 5.0f, -2.0f}, {1.0f, 2.0f, 3.0f}}, 80.0f, dark);
}

void BuildShapesDemo(engine::Scene& scene) {
    // Comes before Yard, which places this scene's fences; clearing afterwards would affect those
    // instead of leftovers.
    BlockFence::ClearFences();
    World& world = CreateFloorWorld(scene);
    Yard(world);
    HouseFront(world);
    Night(scene);
    // Someone at the blue door, so that it stands open.
    PlayerLocator::SetPositionSource([] { return glm::vec3(3.0f, 2.0f, 8.6f); });
}

// A flat card facing the sheet camera (-z), showing one icon.
std::shared_ptr<engine::Mesh> Card() {
    auto mesh = std::make_shared<engine::Mesh>();
    const glm::vec3 corners[] = {
        {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    const glm::vec2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Two triangles share the diagonal from the lower left to the upper right corner. Their
    // winding decides which side the card shows, so reordering corners or indices can turn it away
    // from the camera.
    const std::int32_t triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(corners);
    mesh->SetUVs(uv);
    mesh->SetTriangles(triangles);
    // Normals and bounds are derived from the vertices and triangles, so they are computed last.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Draws the icons once the renderer runs, as the inventory does when it starts.
class IconSheet : public engine::Component {
public:
    engine::Camera* iconCamera = nullptr;
    // Each entry with the renderer of its card. The pointers are not owned here; both sides belong
    // to objects in the scene.
    std::vector<std::pair<BlockObj*, engine::MeshRenderer*>> cards;

    // Replaces the empty texture each card was created with by its entry's icon.
    void Start() override {
        for (auto& [entry, renderer] : cards)
            renderer->material().mainTexture = entry->CreateMenuIcon(*iconCamera);
    }
};

// Every catalogue entry's icon, in catalogue order, on a wall of cards.
void BuildIconsDemo(engine::Scene& scene) {
    // Without a world in the scene, the models' templates are registered here.
    BlockTemplates::RegisterMissing();
    ShapedBlockTemplates::RegisterMissing();
    engine::RenderSettings::fog = false;
    engine::RenderSettings::ambientIntensity = 0.8f;
    AddDirectionalLight(scene, "Sun", {50.0f, -35.0f, 0.0f}, 1.0f);

    GameObject* catalogue = GameObject::Create("Catalogue", scene);
    auto& sheet = catalogue->AddComponent<IconSheet>();
    sheet.iconCamera = &InventoryScene::CreateIconCamera(scene);
    std::vector<BlockObj*> entries = BlockCatalogue::Instantiate(*catalogue);
    auto card = Card();
    const int columns = 14;
    const float pitch = 1.08f;
    // Rounds up to whole rows: 28 entries need 2 rows, 29 need 3, and none give 0.
    int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Each card needs its own material because Start gives each a different texture, whereas
        // the mesh is shared by all cards. Lighting and fog are off so that icons keep their own
        // colours.
        auto material = engine::Materials::Textured(nullptr);
        material->lit = false;
        material->fog = false;
        GameObject* shown = GameObject::Create(std::string(BlockTypeName(entries[i]->type)), scene);
        int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        // Centres the grid on the z axis with the first row on top. Column 0 is at (0 - 6.5) *
        // 1.08 = -7.02 and column 13 at 7.02; the pitch leaves a gap of 0.08 between cards.
        shown->transform().SetPosition(
            {(static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * pitch,
             (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * pitch, 9.0f});
        shown->AddComponent<engine::MeshFilter>().SetMesh(card);
        sheet.cards.emplace_back(entries[i], &shown->AddComponent<engine::MeshRenderer>(material));
    }
    // Given no position, so it keeps the default transform, and the cards are placed relative to
    // that at z = 9.
    GameObject* eye = GameObject::Create("Main Camera", scene);
    eye->SetTag("MainCamera");
    auto& camera = eye->AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.backgroundColor = {0.16f, 0.18f, 0.24f, 1.0f};
}

const bool registeredShapes =
    Register({"shapes",
              "stairs and half roofs in four directions, a fence line, doors (one held open), "
              "trapdoors, a ladder, torches and wall torches, at night (word: 'close' looks at the "
              "stairs and the fence)",
              BuildShapesDemo});
const bool registeredIcons = Register(
    {"icons", "the inventory icon of every catalogue entry, in catalogue order", BuildIconsDemo});

} // namespace
} // namespace app::demos
