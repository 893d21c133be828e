/*
 * Shows the message boxes one after another, without end, over a small block world.
 * BuildMessageBoxDemo installs the answering publisher service, builds the scenery, and then adds
 * the receiver, the panel and the questions object. From there DemoQuestions drives itself: Start
 * asks the first box, and each answer's callback asks the next. The blocks are plain meshes built
 * once through DemoBlocks, so there is no World here.
 */
#include "app/demos/DemoBlocks.h"
#include "app/demos/DemoStage.h"
#include "app/demos/Demos.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/DesktopInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/MessageBoxPanel.h"
#include "game/RuMessageBox.h"
#include "game/motion/ExclamationShaker.h"
#include "game/motion/FPSDisplay.h"
#include "game/motion/ScaleBounce.h"
#include "publisher/PublisherBridge.h"
#include "publisher/PublisherReceiver.h"
#include "publisher/PublisherService.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace app::demos {
namespace {

using engine::GameObject;

// One box to ask; `word` is what the user types after the demo's name to start with it.
struct DemoBox {
    const char* word;
    const char* title;
    const char* text;
    RuMsgBoxType kind;
};

// The game's own questions, one of each kind.
constexpr std::array<DemoBox, 4> kBoxes{{
    {"advert", "解锁方块", "你想免费解锁方块嘛?", RuMsgBoxType::ADVERT},
    {"yesno", "召唤飞龙", "你想要召唤飞龙立马到身边嘛?", RuMsgBoxType::YES_NO},
    {"countdown", "VR ENABLED", "Place Device In VR Headset", RuMsgBoxType::COUNTDOWN},
    {"ok", "Video Ads", "No Videos available, please try again later", RuMsgBoxType::OK},
}};

// Asks the boxes in turn, starting with the one named after the demo; each answer brings the
// next, so every kind can be tried by hand.
class DemoQuestions : public engine::Component {
public:
    // Set by the scene builder after the component is added, so it is read in Start and not
    // earlier.
    std::size_t first = 0;

    void Start() override { Ask(first); }

private:
    void Ask(std::size_t index) {
        // The index keeps growing and is wrapped only here: after the notice at 3 comes 4, which
        // is the advert at 0 again.
        const DemoBox& box = kBoxes[index % kBoxes.size()];
        // The answer itself is ignored, so yes and no both lead on. The callback holds `this`, so
        // the component must still exist when a box is answered.
        RuMessageBox::Show(
            box.title, box.text, box.kind, [this, index](RuMsgBoxResponse) { Ask(index + 1); },
            7.0f);
    }
};

// The order of kBoxes decides, not the order of the words: "ok yesno" starts with yesno, at index
// 1. With no known word it starts at 0.
std::size_t FirstBox() {
    const auto& words = Arguments();
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        if (std::find(words.begin(), words.end(), kBoxes[i].word) != words.end())
            return i;
    return 0;
}

void AddGround(engine::Scene& scene) {
    DemoBlocks blocks;
    for (int x = -16; x <= 16; ++x)
        for (int z = -2; z <= 40; ++z)
            blocks.Set({x, 0, z}, {DemoShape::Cube, {0, 2}, false});
    // Two little houses of planks under stone bricks either side of the view, a row of
    // coloured cubes and flowers, so the world shows round the box.
    for (int side : {-1, 1})
        for (int dx = 0; dx <= 4; ++dx)
            for (int y = 1; y <= 4; ++y) {
                // Mirrors the house about x 0: side 1 fills x 8 to 12 and side -1 fills -8 to -12.
                int x = side * (8 + dx);
                // Leaves a gap one block wide and two high in the middle of each wall, at x 10 and
                // -10.
                bool door = dx == 2 && y <= 2;
                // The top layer, y 4, takes its cells from another atlas row than the wall below
                // it.
                glm::ivec2 cell = y == 4 ? glm::ivec2{0, 19} : glm::ivec2{0, 8};
                if (!door)
                    blocks.Set({x, y, 8}, {DemoShape::Cube, cell, false});
            }
    const glm::ivec2 colours[] = {{6, 1}, {6, 8}, {12, 0}, {12, 7}, {24, 13}, {30, 16}};
    for (int i = 0; i < 6; ++i) {
        // The left run goes from x -7 to -2 and the right one from 2 to 7. Reading the colours
        // backwards on the right makes the runs mirror each other: x -2 and x 2 both get
        // colours[5].
        blocks.Set({-7 + i, 1, 3}, {DemoShape::Cube, colours[i], false});
        blocks.Set({2 + i, 1, 3}, {DemoShape::Cube, colours[5 - i], false});
    }
    // Eight plants three cells apart, from x -12 to 9, in front of the coloured cubes.
    for (int i = 0; i < 8; ++i)
        blocks.Set({-12 + i * 3, 1, 1}, {DemoShape::Plant, {1, 14}, true});
    // Build needs all four meshes, but no see-through cube or water was set, so `blended` and
    // `water` stay empty and get no object.
    auto solid = std::make_shared<engine::Mesh>(), blended = std::make_shared<engine::Mesh>();
    auto cutout = std::make_shared<engine::Mesh>(), water = std::make_shared<engine::Mesh>();
    blocks.Build(*solid, *blended, *cutout, *water);
    GameObject* ground = GameObject::Create("Blocks", scene);
    ground->AddComponent<engine::MeshFilter>().SetMesh(solid);
    ground->AddComponent<engine::MeshRenderer>(engine::Materials::SolidBlocks());
    // The plants need an object of their own because they are drawn with a different material from
    // the cubes.
    GameObject* plants = GameObject::Create("Plants", scene);
    plants->AddComponent<engine::MeshFilter>().SetMesh(cutout);
    plants->AddComponent<engine::MeshRenderer>(engine::Materials::NoWalk());
}

void AddCameraAndSun(engine::Scene& scene) {
    // Fog is complete at 40, well before the far plane at 60, and has the background's colour, so
    // the ground fades into the sky instead of being cut off.
    SetFog(daySky, 14.0f, 40.0f, 0.85f);
    AddDirectionalLight(scene, "Sun", {55.0f, 35.0f, 0.0f}, 1.0f);
    // This camera is set up by hand with a single view, so the word 'close' does nothing in this
    // demo.
    GameObject* eye = GameObject::Create("Main Camera", scene);
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0.5f, 4.0f, -4.0f});
    eye->transform().LookAt({0.0f, 2.0f, 10.0f});
    auto& camera = eye->AddComponent<engine::Camera>();
    camera.farClipPlane = 60.0f;
    camera.backgroundColor = daySky;
    eye->AddComponent<FPSDisplay>();
}

// A pulsing sign and a wobbling mark over the house, for the motion helpers.
void AddSigns(engine::Scene& scene) {
    GameObject* sign = GameObject::Create("Sign", scene);
    sign->transform().SetPosition({0.0f, 8.6f, 14.0f});
    auto& text = sign->AddComponent<engine::TextMesh>("Hatchling Hills");
    text.characterSize = 0.6f;
    text.color = {1.0f, 0.85f, 0.2f, 1.0f};
    auto& pulse = sign->AddComponent<ScaleBounce>();
    pulse.largeScale = glm::vec3(1.15f);
    pulse.start = true;
    GameObject* mark = GameObject::Create("Exclamation", scene);
    mark->transform().SetPosition({10.0f, 6.5f, 7.5f});
    auto& bang = mark->AddComponent<engine::TextMesh>("!");
    bang.characterSize = 1.4f;
    bang.color = {0.95f, 0.3f, 0.2f, 1.0f};
    mark->AddComponent<ExclamationShaker>();
}

void BuildMessageBoxDemo(engine::Scene& scene) {
    // Every video is watched to the end, a frame after it is asked for.
    PublisherBridge::SetService(MakeAnsweringService(StandInMode::AlwaysReward));
    // With capture off the mouse pointer stays free for answering the boxes.
    engine::DesktopInput::SetCaptureAllowed(false);
    AddGround(scene);
    AddCameraAndSun(scene);
    AddSigns(scene);
    GameObject::Create("Publisher", scene)->AddComponent<PublisherReceiver>();
    CreateMessageBoxPanel(scene);
    // `first` is filled in here, before Start asks for that box, and the panel is already in the
    // scene by then.
    GameObject::Create("Questions", scene)->AddComponent<DemoQuestions>().first = FirstBox();
}

const bool registered = Register(
    {"msgbox",
     "the message box over a small world: an unlock offer, then a question, the VR countdown "
     "and a notice, each answer bringing the next (words after the name pick the first: advert, "
     "yesno, countdown, ok); a pulsing sign, a wobbling mark and the frame-time label",
     BuildMessageBoxDemo});

} // namespace
} // namespace app::demos
