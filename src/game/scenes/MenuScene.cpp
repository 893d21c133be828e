/*
 * Builds the menu scene around one PlayButton component on the canvas root. Every button only
 * forwards its click to a method of that component, which also receives the rest note and the
 * parental gate, so what a click leads to is decided there.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/PlayButton.h"
#include "game/parent/ParentalGate.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneLook.h"

namespace GameScenes {
namespace {

using namespace engine::ui;

// The game's Chinese name, big, with the English one under it.
void Title(engine::GameObject& parent) {
    SceneLook::CreateShadowedText(parent, "Title", "小龙山丘", 104.0f, 5.0f)
        .Place({0.5f, 1.0f}, {0.0f, -118.0f}, {1100.0f, 130.0f});
    SceneLook::CreateShadowedText(parent, "English Title", "Hatchling Hills", 50.0f, 3.0f)
        .Place({0.5f, 1.0f}, {0.0f, -226.0f}, {1100.0f, 66.0f});
}

// Anchored to the middle of the bottom edge. Callers space the buttons 260 apart at a width of
// 220, which leaves gaps of 40.
Button& SmallButton(engine::GameObject& parent, const char* name, const char* label, float x) {
    Button& button = CreateButton(parent, name, label);
    RectOf(button).Place({0.5f, 0.0f}, {x, 70.0f}, {220.0f, 76.0f});
    button.gameObject().GetComponent<Image>()->color = SceneLook::band;
    return button;
}

} // namespace

void BuildMenu(engine::Scene& scene) {
    AddSceneServices(scene);
    Canvas& canvas = CreateCanvas("Menu Canvas", scene);
    engine::GameObject& root = canvas.gameObject();
    // The listeners below capture this reference; it names a component owned by the root, not a
    // local.
    PlayButton& menu = root.AddComponent<PlayButton>();

    SceneLook::Backdrop(root);
    Title(root);

    Button& play = CreateButton(root, "Play", "开始游戏");
    RectOf(play).Place({0.5f, 0.5f}, {0.0f, -10.0f}, {420.0f, 150.0f});
    play.gameObject().GetComponentInChildren<Text>()->fontSize = 64.0f;
    play.onClick.AddListener([&menu] { menu.Click(); });

    menu.restNote = &CreateText(root, "Rest Note", "今天的游戏时间到了，明天再来玩吧！", 40.0f);
    menu.restNote->color = SceneLook::bandText;
    // Keeps the note from catching clicks meant for what lies beneath it.
    menu.restNote->raycastTarget = false;
    RectOf(*menu.restNote).Place({0.5f, 0.5f}, {0.0f, -130.0f}, {1100.0f, 56.0f});
    // Starts hidden; the PlayButton holds the pointer needed to show it.
    menu.restNote->gameObject().SetActive(false);
    menu.gate = &ParentalGate::Build(scene);

    SmallButton(root, "Settings", "设置", -260.0f).onClick.AddListener([&menu] { menu.Setting(); });
    SmallButton(root, "More", "更多", 0.0f).onClick.AddListener([&menu] { menu.More(); });
    SmallButton(root, "Privacy", "隐私政策", 260.0f).onClick.AddListener([&menu] { menu.YinSi(); });
}

} // namespace GameScenes
