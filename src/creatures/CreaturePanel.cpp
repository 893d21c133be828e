/*
 * Builds the panel that shows a creature's name with buttons for chat, love and riding, and the
 * PonyMenu that the buttons call. Build hangs the panel on the HUD's canvas, hands the panel and
 * the mount button to GameManager, and leaves the panel switched off. The name needs no call to
 * stay right: a label component asks GameManager for the target on each update and copies its
 * name, so a rename shows by itself.
 */
#include "creatures/CreaturePanel.h"

#include "creatures/Creature.h"
#include "creatures/PonyMenu.h"
#include "creatures/RuAIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/TouchButton.h"
#include "engine/ui/WidgetTheme.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "player/PlayerHud.h"

#include <glm/glm.hpp>

namespace ui = engine::ui;

namespace {

constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kPanelSize{460.0f, 196.0f};
// Buttons 136 wide at steps of 148 have gaps of 12. The three take 2 * 148 + 136 = 432 of the
// panel's 460, which leaves 14 at each side.
constexpr float kButtonStep = 148.0f;

// Keeps the panel's name on the target's name.
class CreatureNameLabel : public engine::Component {
public:
    // Update uses both pointers without a check, so they must be set before it first runs; Build
    // does so right after adding the component.
    GameManager* gameManager = nullptr;
    ui::Text* label = nullptr;

    void Update() override {
        RuAIController* target = gameManager->GetTargetPony();
        // Only a change of target is logged, or there would be a line for every update. The weak
        // pointer reads as null once the last creature is destroyed, so the comparison never meets
        // a dead one.
        if (target != shown_.get())
            Announce(target);
        shown_ = target;
        // With no target, or one without a name, the label keeps its last text.
        if (target && target->creature && target->creature->CreatureName)
            label->text = *target->creature->CreatureName;
    }

private:
    // A tester follows the panel from the log.
    static void Announce(const RuAIController* target) {
        if (!target || !target->creature) {
            engine::log::Info("creatures", "the creature panel hides");
            return;
        }
        const Creature& record = *target->creature;
        const glm::vec3 at = target->transform().position();
        // The class is tested before the kind, because a pony's Type holds some dragon's value and
        // would be logged as that dragon.
        engine::log::Info("creatures",
                          "the creature panel shows {} ({}) at ({:.1f}, {:.1f}, {:.1f}), "
                          "happiness {:.2f}, {}",
                          record.CreatureName.value_or(""),
                          dynamic_cast<const Pony*>(&record) ? std::string_view("Pony")
                                                             : CreatureTypeName(record.Type),
                          at.x, at.y, at.z, record.Happiness(),
                          record.CanMount() ? "ready to ride" : "not ready to ride");
    }

    engine::Weak<RuAIController> shown_;
};

ui::Button& PanelButton(engine::GameObject& card, const char* name, const char* label,
                        glm::vec4 colour, float x) {
    ui::Button& button = ui::CreateButton(card, name, label);
    button.gameObject().GetComponent<ui::Image>()->color = colour;
    ui::RectOf(button).Place({0.5f, 0.0f}, {x, 18.0f}, {136.0f, 96.0f});
    ui::Text* caption = button.gameObject().GetComponentInChildren<ui::Text>();
    caption->fontSize = 40.0f;
    caption->color = {1.0f, 1.0f, 1.0f, 1.0f};
    return button;
}

} // namespace

// The HUD must be built already: its canvas, dismount and fire buttons are used here without a
// check.
CreaturePanel CreaturePanel::Build(const PlayerHud& hud, GameManager& manager) {
    CreaturePanel built;
    engine::GameObject& interact = ui::CreateWidget("Pony Interact", &hud.canvas->gameObject());
    ui::RectOf(interact).Stretch();
    built.interact = &interact;
    ui::Image& card = ui::CreatePanel(interact, "Creature Panel", {0.08f, 0.12f, 0.22f, 0.62f});
    built.panel = &card.gameObject();
    ui::RectOf(card).Place(kTopLeft, {24.0f, -156.0f}, kPanelSize);
    // With pivot and anchor at the same corner, the offset is that of the card's own top-left
    // corner: it covers 24 to 484 across and 156 to 352 down.
    ui::RectOf(card).pivot = {0.0f, 1.0f};

    built.name = &ui::CreateText(*built.panel, "Creature Name", "", 36.0f);
    built.name->raycastTarget = false;
    built.name->color = {1.0f, 0.95f, 0.75f, 1.0f};
    ui::RectOf(*built.name).Place({0.5f, 1.0f}, {0.0f, -40.0f}, {440.0f, 56.0f});
    auto& label = built.panel->AddComponent<CreatureNameLabel>();
    label.gameManager = &manager;
    label.label = built.name;

    built.chat =
        &PanelButton(*built.panel, "Chat", "聊天", {0.27f, 0.52f, 0.86f, 1.0f}, -kButtonStep);
    built.love = &PanelButton(*built.panel, "Love", "喜爱", {0.93f, 0.36f, 0.58f, 1.0f}, 0.0f);
    ui::Button& mount =
        PanelButton(*built.panel, "Mount", "骑", {0.25f, 0.62f, 0.35f, 1.0f}, kButtonStep);
    built.mount = &mount.gameObject();

    // The menu sits on an object of its own, not under the panel, so switching the panel off does
    // not switch the menu off with it.
    built.menu = &engine::GameObject::Create("Pony Menu", *hud.canvas->gameObject().scene())
                      ->AddComponent<PonyMenu>();
    built.menu->gameManager = &manager;
    built.menu->dismountButton = &hud.dismount->gameObject();
    built.menu->fireButton = &hud.fire->gameObject();
    PonyMenu* menu = built.menu;
    // The menu is not a child of the canvas and may be destroyed apart from the buttons; the weak
    // pointer makes a later press do nothing.
    built.chat->onClick.AddListener([menu = engine::Weak<PonyMenu>(menu)] {
        if (menu)
            menu->ToggleChat();
    });
    built.love->onClick.AddListener([menu = engine::Weak<PonyMenu>(menu)] {
        if (menu)
            menu->LoveButton();
    });
    mount.onClick.AddListener([menu = engine::Weak<PonyMenu>(menu)] {
        if (menu)
            menu->MountPony();
    });

    manager.ponyPanel = built.panel;
    manager.ponyMount = built.mount;
    built.panel->SetActive(false);
    return built;
}
