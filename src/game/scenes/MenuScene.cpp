#include "engine/core/GameObject.h"
#include "engine/ui/WidgetTheme.h"
#include "engine/ui/Widgets.h"
#include "game/PlayButton.h"
#include "game/scenes/GameScenes.h"

namespace GameScenes {
namespace {

using namespace engine::ui;

constexpr glm::vec4 kSky{0.51171875f, 0.765625f, 0.921875f, 1.0f};
constexpr glm::vec4 kHill{0.36f, 0.72f, 0.33f, 1.0f};
constexpr glm::vec4 kFarHill{0.49f, 0.80f, 0.42f, 1.0f};
constexpr glm::vec4 kTitle{1.0f, 0.98f, 0.90f, 1.0f};
constexpr glm::vec4 kTitleShadow{0.16f, 0.30f, 0.45f, 0.6f};
constexpr glm::vec4 kSmallButton{1.0f, 1.0f, 1.0f, 0.92f};

// A rounded hill: the top of a wide ellipse rising from below the screen's bottom edge.
void Hill(engine::GameObject& parent, const char* name, glm::vec4 colour, glm::vec2 at,
          glm::vec2 size) {
    Image& hill = CreatePanel(parent, name, colour, false);
    hill.sprite = WidgetTheme::Disc();
    hill.type = Image::Type::Simple;
    RectOf(hill).Place({0.5f, 0.0f}, at, size);
}

void Title(engine::GameObject& parent) {
    Text& shadow = CreateText(parent, "Title Shadow", "Hatchling Hills", 96.0f);
    shadow.color = kTitleShadow;
    RectOf(shadow).Place({0.5f, 1.0f}, {4.0f, -154.0f}, {1100.0f, 130.0f});
    Text& title = CreateText(parent, "Title", "Hatchling Hills", 96.0f);
    title.color = kTitle;
    RectOf(title).Place({0.5f, 1.0f}, {0.0f, -150.0f}, {1100.0f, 130.0f});
}

Button& SmallButton(engine::GameObject& parent, const char* name, const char* label, float x) {
    Button& button = CreateButton(parent, name, label);
    RectOf(button).Place({0.5f, 0.0f}, {x, 70.0f}, {220.0f, 76.0f});
    button.gameObject().GetComponent<Image>()->color = kSmallButton;
    return button;
}

} // namespace

void BuildMenu(engine::Scene& scene) {
    AddSceneServices(scene);
    Canvas& canvas = CreateCanvas("Menu Canvas", scene);
    engine::GameObject& root = canvas.gameObject();
    PlayButton& menu = root.AddComponent<PlayButton>();

    Image& sky = CreatePanel(root, "Sky", kSky, false);
    RectOf(sky).Stretch({-400.0f, -300.0f, -400.0f, -300.0f});
    Hill(root, "Far Hill", kFarHill, {-450.0f, -380.0f}, {1500.0f, 700.0f});
    Hill(root, "Near Hill", kHill, {480.0f, -440.0f}, {1900.0f, 660.0f});
    Title(root);

    Button& play = CreateButton(root, "Play", "开始游戏");
    RectOf(play).Place({0.5f, 0.5f}, {0.0f, -10.0f}, {420.0f, 150.0f});
    play.gameObject().GetComponentInChildren<Text>()->fontSize = 64.0f;
    play.onClick.AddListener([&menu] { menu.Click(); });

    SmallButton(root, "Settings", "设置", -260.0f).onClick.AddListener([&menu] { menu.Setting(); });
    SmallButton(root, "More", "更多", 0.0f).onClick.AddListener([&menu] { menu.More(); });
    SmallButton(root, "Privacy", "隐私政策", 260.0f).onClick.AddListener([&menu] { menu.YinSi(); });
}

} // namespace GameScenes
