// All 21 dragon kinds in three rows on a small floor, each named above its head and all playing
// one clip, for a look at the models, their colours and their motion.

#include "app/demos/DemoStage.h"
#include "app/demos/Demos.h"
#include "creatures/CreatureManager.h"
#include "creatures/CreatureTemplates.h"
#include "creatures/DragonKinds.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace app::demos {
namespace {

using engine::GameObject;

constexpr int kColumns = 7;
constexpr float kPitchX = 3.8f;
constexpr float kPitchZ = 5.0f;
constexpr float kStanding = 2.0f; // on the floor's grass, whose top is at 1.5

struct ClipWord {
    const char* word;
    std::function<void(engine::Animator&)> set;
};

// The parameters that make the dragon animator play each clip, as the behaviour or the
// hatching screen would set them.
const ClipWord kClips[] = {
    {"idle",
     [](engine::Animator&) {
     }},
    {"walk",
     [](engine::Animator& a) {
         a.SetFloat("Vertical", 8.0f);
     }},
    {"fly",
     [](engine::Animator& a) {
         a.SetBool("Fly", true);
     }},
    {"swim",
     [](engine::Animator& a) {
         a.SetBool("Swim", true);
         a.SetFloat("Vertical", 5.6f);
     }},
    {"jump",
     [](engine::Animator& a) {
         a.SetBool("Jump", true);
     }},
    {"fall",
     [](engine::Animator& a) {
         a.SetBool("Fall", true);
     }},
    {"death",
     [](engine::Animator& a) {
         a.SetTrigger("Death");
     }},
    {"look",
     [](engine::Animator& a) {
         a.SetInteger("DragoInt", -1);
     }},
    {"roar",
     [](engine::Animator& a) {
         a.SetInteger("DragoInt", -2);
     }},
    {"hop",
     [](engine::Animator& a) {
         a.SetInteger("DragoInt", -3);
     }},
};

const ClipWord& ChosenClip() {
    const auto& words = Arguments();
    for (const ClipWord& clip : kClips)
        if (std::find(words.begin(), words.end(), clip.word) != words.end())
            return clip;
    return kClips[0];
}

void NameTag(engine::Scene& scene, glm::vec3 at, std::string_view name) {
    GameObject* tag = GameObject::Create("Name", scene);
    tag->transform().SetPosition(at);
    auto& text = tag->AddComponent<engine::TextMesh>(std::string(name));
    text.fontSize = 10;
    text.characterSize = 0.45f;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
}

// Draws the 21 menu icons once the renderer runs, as a menu would when it opens.
class IconWall : public engine::Component {
public:
    CreatureManager* manager = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<engine::ui::RawImage*> images;

    void Start() override {
        for (std::size_t i = 0; i < images.size(); ++i)
            manager->CreateMenuIcon(*camera, *images[i],
                                    Dragon(static_cast<Creature::CreatureType>(i)));
    }
};

// The menu icon of every kind on a 7 x 3 wall, each rendered once into its own texture.
void BuildIconWall(engine::Scene& scene, CreatureManager& manager) {
    engine::ui::Canvas& canvas = engine::ui::CreateCanvas("Icons", scene);
    auto& wall = canvas.gameObject().AddComponent<IconWall>();
    wall.manager = &manager;
    wall.camera = &CreatureManager::AddIconCamera(scene);
    for (int index = 0; index < Creature::kindCount; ++index) {
        const int column = index % kColumns, row = index / kColumns;
        auto& image = engine::ui::CreateWidget("Icon", &canvas.gameObject())
                          .AddComponent<engine::ui::RawImage>();
        engine::ui::RectOf(image).Place({0.5f, 0.5f},
                                        {(static_cast<float>(column) - 3.0f) * 170.0f,
                                         (1.0f - static_cast<float>(row)) * 200.0f},
                                        {160.0f, 160.0f});
        wall.images.push_back(&image);
    }
}

void BuildCreaturesDemo(engine::Scene& scene) {
    CreateFloorWorld(scene);
    CreatureTemplates::RegisterMissing();
    SetFog(daySky, 40.0f, 90.0f, 0.8f);
    AddDirectionalLight(scene, "Sun", {50.0f, 30.0f, 0.0f}, 1.0f);
    const ClipWord& clip = ChosenClip();
    engine::log::Info("demo", "21 dragons playing \"{}\"", clip.word);
    auto& manager = GameObject::Create("Creature Manager", scene)->AddComponent<CreatureManager>();
    for (int index = 0; index < Creature::kindCount; ++index) {
        const auto type = static_cast<Creature::CreatureType>(index);
        const int column = index % kColumns, row = index / kColumns;
        const glm::vec3 at{-6.0f + static_cast<float>(column) * kPitchX, kStanding,
                           2.0f + static_cast<float>(row) * kPitchZ};
        GameObject* dragon = manager.CreateCreature(at, Dragon(type));
        // Three-quarters toward the camera, so the face and one flank show.
        dragon->transform().SetEulerAngles({0.0f, 205.0f, 0.0f});
        clip.set(*dragon->GetComponent<engine::Animator>());
        // On the grass in front of its feet, where no other row's dragon stands.
        NameTag(scene, at + glm::vec3(0.0f, -0.3f, -1.9f), DragonKinds::Find(type)->displayName);
    }
    const auto& words = Arguments();
    if (std::find(words.begin(), words.end(), "icons") != words.end())
        BuildIconWall(scene, manager);
    AddDemoCamera(scene, {{5.4f, 9.0f, -12.5f}, {5.4f, 1.5f, 10.5f}},
                  {{-2.2f, 3.6f, -3.5f}, {-4.0f, 2.5f, 2.0f}}, 200.0f, daySky);
}

const bool registered = Register(
    {"creatures",
     "all 21 dragon kinds in rows, named, each playing one clip (words: walk, fly, swim, "
     "jump, fall, death, look, roar, hop; 'close' for a near view; 'icons' shows the 21 menu icons "
     "over them)",
     BuildCreaturesDemo});

} // namespace
} // namespace app::demos
