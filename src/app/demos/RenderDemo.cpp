/*
 * Builds a static showcase of block materials, particles, lights, fog, 3-D text and camera
 * effects. BuildRenderDemo turns the command words into a DemoLook, then adds blocks, torch,
 * effects and title before the camera and lights. Block layouts go into a DemoBlocks, which writes
 * one mesh per kind of material, and MeshObject puts each mesh on its own scene object. Fog,
 * ambient light and stereo are static settings shared by the whole renderer, while the image
 * effects sit on the camera, where RenderDemoController can toggle the tint.
 */
#include "app/demos/DemoBlocks.h"
#include "app/demos/Demos.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/TextMesh.h"
#include "engine/render/particles/ParticlePresets.h"

#include <fmt/format.h>

#include <algorithm>

namespace app::demos {
namespace {

using engine::GameObject;

// Cube kinds shown on pedestals, by first atlas cell: ground, wood, stone, colour families.
constexpr glm::ivec2 kGroundRow[] = {{0, 2}, {0, 5},  {0, 6},  {0, 9},  {0, 3},
                                     {0, 4}, {0, 10}, {0, 11}, {0, 16}, {0, 19},
                                     {0, 8}, {6, 0},  {0, 7},  {0, 13}, {0, 15}};
// Fifteen entries, as in kGroundRow: LayOutBlocks walks both rows with one index up to 14, so
// neither may become shorter.
constexpr glm::ivec2 kColourRow[] = {{6, 1},  {6, 8},   {6, 15},  {12, 0},  {12, 7},
                                     {6, 18}, {24, 13}, {24, 16}, {30, 16}, {30, 15},
                                     {36, 3}, {36, 6},  {42, 11}, {42, 10}, {12, 15}};
constexpr glm::ivec2 kPlants[] = {{1, 14}, {0, 14}, {8, 19},  {11, 19}, {9, 19},
                                  {6, 19}, {7, 19}, {10, 19}, {5, 14}};

// Shows the frame time and lets the tint be switched with T.
class RenderDemoController : public engine::Component {
public:
    // May stay null; the key then does nothing and the status line reads "off".
    engine::ColorTintEffect* tint = nullptr;
    float smoothed = 0.0f;

    void Update() override {
        if (engine::Input::GetKeyDown(engine::Key::T) && tint != nullptr)
            tint->SetEnabled(!tint->enabled());
        // Moves a tenth of the way to the newest frame time, which keeps the number readable. It
        // starts from 0, so steady 20 ms frames show 2.0, 3.8 and 5.4 ms at first. Unscaled time
        // keeps the reading independent of the game's time scale.
        smoothed += (engine::Time::unscaledDeltaTime() - smoothed) * 0.1f;
        int size = engine::Screen::height / 50;
        // The frame rate is the inverse of the smoothed time, and the zero check avoids a division
        // by zero before time has passed.
        engine::ScreenOverlay::Label(
            {{0.0f, 0.0f, static_cast<float>(engine::Screen::width), static_cast<float>(size)},
             fmt::format("{:.1f} ms ({:.0f} fps)   T: tint {}", smoothed * 1000.0f,
                         smoothed > 0.0f ? 1.0f / smoothed : 0.0f,
                         tint && tint->enabled() ? "on" : "off"),
             size,
             {0.0f, 0.0f, 0.5f, 1.0f},
             engine::TextAnchor::UpperLeft});
    }
};

// Places the exhibits in rows of rising z, which is away from the camera at z = -6.5. The floor is
// at y = 0 and the exhibits stand on it at y = 1.
void LayOutBlocks(DemoBlocks& blocks) {
    // A wide grass floor reaching into the fog, one block thick.
    for (int x = -14; x <= 14; ++x)
        for (int z = -2; z <= 44; ++z)
            blocks.Set({x, 0, z}, {DemoShape::Cube, {0, 2}, false});
    // Centres fifteen columns on x = 0: index 0 lands at x = -7, index 7 at 0 and index 14 at 7.
    for (int i = 0; i < 15; ++i) {
        blocks.Set({i - 7, 1, 2}, {DemoShape::Cube, kGroundRow[i], false});
        blocks.Set({i - 7, 1, 4}, {DemoShape::Cube, kColourRow[i], false});
    }
    // Glass and gems in front of lava and obsidian.
    const glm::ivec2 clear[] = {{0, 1}, {0, 1}, {42, 0}, {42, 3}, {42, 4}, {42, 1}};
    // These cover x = -7 to -2 at z = 6. The blocks at z = 8 lie behind the first three as seen
    // from the camera, so they show through.
    for (int i = 0; i < 6; ++i)
        blocks.Set({i - 7, 1, 6}, {DemoShape::Cube, clear[i], true});
    blocks.Set({-6, 2, 6}, {DemoShape::Cube, {0, 1}, true});
    blocks.Set({-7, 1, 8}, {DemoShape::Cube, {42, 6}, false});
    blocks.Set({-6, 1, 8}, {DemoShape::Cube, {42, 7}, false});
    blocks.Set({-5, 1, 8}, {DemoShape::Cube, {42, 6}, false});
    // Every second cell from x = -8 to 8, so neighbouring plants do not touch. The bound must
    // match the nine entries of kPlants.
    for (int i = 0; i < 9; ++i)
        blocks.Set({i * 2 - 8, 1, 0}, {DemoShape::Plant, kPlants[i], true});
    // A pool: sand under water, a stone-brick rim.
    for (int x = 2; x <= 7; ++x)
        for (int z = 6; z <= 10; ++z) {
            // The outer ring of the 6 by 5 area is rim, which leaves 4 by 3 = 12 water cells, x =
            // 3 to 6 and z = 7 to 9.
            bool rim = x == 2 || x == 7 || z == 6 || z == 10;
            // The floor loop has already set these cells at y = 0, so the sand has to come after
            // it.
            blocks.Set({x, 0, z}, {DemoShape::Cube, {0, 5}, false});
            blocks.Set({x, 1, z}, rim ? DemoBlock{DemoShape::Cube, {0, 19}, false}
                                      : DemoBlock{DemoShape::Water, {0, 11}, true});
        }
}

// The component takes shared ownership of the mesh and material, so several objects can be given
// the same ones. The returned reference lets the caller move or scale the object.
GameObject& MeshObject(engine::Scene& scene, const char* name,
                       std::shared_ptr<engine::Material> material,
                       std::shared_ptr<engine::Mesh> mesh) {
    GameObject* object = GameObject::Create(name, scene);
    object->AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
    object->AddComponent<engine::MeshRenderer>(std::move(material));
    return *object;
}

void AddBlocks(engine::Scene& scene) {
    DemoBlocks blocks;
    LayOutBlocks(blocks);
    auto solid = std::make_shared<engine::Mesh>(), blended = std::make_shared<engine::Mesh>();
    auto cutout = std::make_shared<engine::Mesh>(), water = std::make_shared<engine::Mesh>();
    // The order of the four outputs matters: solid, blended, cutout, water. Each is paired below
    // with the material made for it, and swapped arguments would compile without complaint.
    blocks.Build(*solid, *blended, *cutout, *water);
    MeshObject(scene, "Solid", engine::Materials::SolidBlocks(), solid);
    MeshObject(scene, "Transparent", engine::Materials::WalkableTransparent(), blended);
    MeshObject(scene, "No walk", engine::Materials::NoWalk(), cutout);
    MeshObject(scene, "Water", engine::Materials::Water(), water);
}

// The settings are taken by value, so a caller can adjust a preset for one emitter without
// touching the others. Each emitter here gets a different seed.
GameObject& Emitter(engine::Scene& scene, const char* name, glm::vec3 at,
                    engine::ParticleSettings settings, std::uint32_t seed) {
    GameObject* object = GameObject::Create(name, scene);
    object->transform().SetPosition(at);
    object->AddComponent<engine::ParticleSystem>(std::move(settings), seed);
    return *object;
}

void AddTorch(engine::Scene& scene) {
    DemoBlocks post;
    post.Set({0, 0, 0}, {DemoShape::Cube, {0, 12}, false});
    auto mesh = std::make_shared<engine::Mesh>();
    // Build wants four meshes, but a lone solid cube needs just the first, so the other three are
    // discarded.
    engine::Mesh unused1, unused2, unused3;
    post.Build(*mesh, unused1, unused2, unused3);
    GameObject& torch = MeshObject(scene, "Torch", engine::Materials::SolidBlocks(), mesh);
    torch.transform().SetPosition({-2.0f, 1.0f, 7.0f});
    // Narrows a full block to a fifth of its width and depth and keeps its height, which makes a
    // post. The flame is a separate object, so this scale does not squash it.
    torch.transform().SetLocalScale({0.2f, 1.0f, 0.2f});
    GameObject& light = Emitter(scene, "TORCH LIGHT", {-2.0f, 1.55f, 7.0f},
                                engine::ParticlePresets::TorchFlame(), 3);
    // The light shares the flame's object and so its position, 0.55 above that of the post.
    auto& point = light.AddComponent<engine::Light>(engine::LightType::Point, 2.0f, 9.0f);
    point.color = {1.0f, 0.75f, 0.45f};
}

void AddEffects(engine::Scene& scene) {
    // Fire and smoke share x and z with the ground-row block at x = -4, with the smoke starting
    // 0.7 above the fire.
    Emitter(scene, "Fire", {-4.0f, 1.7f, 2.0f}, engine::ParticlePresets::Fire(), 5);
    Emitter(scene, "Smoke", {-4.0f, 2.4f, 2.0f}, engine::ParticlePresets::Smoke(), 6);
    Emitter(scene, "FAIRY", {-8.0f, 1.6f, 0.0f}, engine::ParticlePresets::FairySparkles(), 7);
    auto hearts = engine::ParticlePresets::Hearts();
    // Repeats the burst in cycles of 2 seconds, so hearts keep appearing for as long as the demo
    // is open.
    hearts.looping = true;
    hearts.duration = 2.0f;
    Emitter(scene, "Hearts", {4.0f, 2.5f, 4.0f}, hearts, 8);
    Emitter(scene, "Fish", {4.5f, 1.0f, 8.0f}, engine::ParticlePresets::Fish(), 9);
}

struct DemoLook {
    // BuildRenderDemo fills these by position, so a new or moved field needs the same change in
    // its braced list.
    bool tint = false, night = false, underwater = false, drops = false, stereo = false;
};

void AddCameraAndLights(engine::Scene& scene, const DemoLook& look) {
    bool night = look.night;
    // The day cycle's two ends: sky blue by day, nearly black at night.
    const glm::vec4 day{0.51171875f, 0.765625f, 0.921875f, 1.0f}, dark{0.05f, 0.06f, 0.12f, 1.0f};
    engine::RenderSettings::fog = true;
    // The camera's background below takes the same colour, so the far floor fades into the sky
    // without a visible edge.
    engine::RenderSettings::fogColor = night ? dark : day;
    engine::RenderSettings::fogStartDistance = 14.0f;
    engine::RenderSettings::fogEndDistance = 45.0f;
    engine::RenderSettings::ambientIntensity = night ? 0.35f : 0.85f;

    GameObject* sun = GameObject::Create("Sun", scene);
    sun->transform().SetEulerAngles({55.0f, 35.0f, 0.0f});
    sun->AddComponent<engine::Light>(engine::LightType::Directional, night ? 0.35f : 1.0f).color = {
        1.0f, 1.0f, 0.95f};

    GameObject* eye = GameObject::Create("Main Camera", scene);
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0.5f, 6.5f, -6.5f});
    eye->transform().LookAt({0.0f, 0.5f, 6.5f});
    auto& camera = eye->AddComponent<engine::Camera>();
    // Lies beyond the fog's end at 45, so geometry is fully fogged before it is clipped.
    camera.farClipPlane = 60.0f;
    camera.fieldOfView = 60.0f;
    camera.backgroundColor = engine::RenderSettings::fogColor;
    // The three effects are added even when they are off. That gives the T key a tint component to
    // switch on later.
    auto& tint = eye->AddComponent<engine::ColorTintEffect>();
    tint.SetEnabled(look.tint);
    eye->AddComponent<engine::UnderwaterEffect>().SetEnabled(look.underwater);
    eye->AddComponent<engine::WaterDropsEffect>().SetEnabled(look.drops);
    // A static setting, written on each build, so "stereo" from an earlier build does not carry
    // over.
    engine::XRSettings::enabled = look.stereo;
    eye->AddComponent<RenderDemoController>().tint = &tint;
}

void AddTitle(engine::Scene& scene) {
    GameObject* title = GameObject::Create("Title", scene);
    title->transform().SetPosition({0.0f, 3.4f, 8.0f});
    auto& text = title->AddComponent<engine::TextMesh>("Hatchling Hills");
    text.fontSize = 10;
    text.characterSize = 0.9f;
    text.color = {1.0f, 0.85f, 0.2f, 1.0f};
}

void BuildRenderDemo(engine::Scene& scene) {
    const auto& words = Arguments();
    // Matches whole words exactly. Unlike the player demo, words that match nothing are ignored
    // without a warning.
    auto has = [&words](const char* word) {
        return std::find(words.begin(), words.end(), word) != words.end();
    };
    AddBlocks(scene);
    AddTorch(scene);
    AddEffects(scene);
    AddTitle(scene);
    AddCameraAndLights(scene,
                       {has("tint"), has("night"), has("underwater"), has("drops"), has("stereo")});
}

const bool registered = Register(
    {"render",
     "atlas cubes, glass, water, plants, fog, a torch light, "
     "particles, 3-D text; T switches the tint (words after the name: tint, night, underwater, "
     "drops, stereo)",
     BuildRenderDemo});

} // namespace
} // namespace app::demos
