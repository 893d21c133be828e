/*
 * Builds the widget tree of the message box and hands its parts to a RuMessageBox component.
 * CreateMessageBoxPanel makes a canvas, a holder carrying the component, a backdrop panel inside
 * the holder and a card inside the panel; the Add helpers then fill the card and store their
 * labels and buttons in the box's fields. The texts start empty because RuMessageBox writes them
 * when a message comes up, and it also attaches the click listeners.
 */
#include "game/MessageBoxPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Widgets.h"
#include "game/RuMessageBox.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;

// Above the game's own panels (inventory, creature panel, tutorial).
constexpr int kSortingOrder = 100;
constexpr glm::vec2 kCardSize{880.0f, 500.0f};
constexpr glm::vec2 kButtonSize{300.0f, 100.0f};
constexpr float kButtonY = 36.0f;
// Half the distance between the left and the right button: at -180 and 180 two buttons 300 wide
// stand 360 apart, which leaves a gap of 60.
constexpr float kButtonSlot = 180.0f;

// Colours as RGBA from 0 to 1. One Look is made per box and passed down to the helpers. The
// captions use light on Yes, No and Advert, and dark on Ok.
struct Look {
    glm::vec4 backdrop{0.03f, 0.06f, 0.14f, 0.55f};
    glm::vec4 frame{1.0f, 0.72f, 0.20f, 1.0f};
    glm::vec4 card{1.0f, 0.97f, 0.88f, 1.0f};
    glm::vec4 band{0.30f, 0.62f, 0.94f, 1.0f};
    glm::vec4 title{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 text{0.24f, 0.17f, 0.09f, 1.0f};
    glm::vec4 countdown{0.90f, 0.45f, 0.10f, 1.0f};
    glm::vec4 yes{0.33f, 0.78f, 0.42f, 1.0f};
    glm::vec4 no{0.94f, 0.43f, 0.38f, 1.0f};
    glm::vec4 ok{1.0f, 0.72f, 0.20f, 1.0f};
    glm::vec4 advert{0.62f, 0.42f, 0.92f, 1.0f};
    glm::vec4 light{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 dark{0.20f, 0.12f, 0.04f, 1.0f};
};

ui::Canvas& MakeCanvas(engine::Scene& scene) {
    GameObject* object = GameObject::Create("MessageBox Canvas", scene);
    object->AddComponent<ui::RectTransform>();
    ui::Canvas& canvas = object->AddComponent<ui::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    return canvas;
}

ui::Button& MakeButton(GameObject& card, const char* name, const char* label, glm::vec4 color,
                       glm::vec4 textColor, float slot) {
    ui::Button& button = ui::CreateButton(card, name, label);
    ui::RectOf(button).Place({0.5f, 0.0f}, {slot, kButtonY}, kButtonSize);
    // A button built without an Image or a Text just keeps its default look, as both lookups may
    // come back null.
    if (auto* background = button.gameObject().GetComponent<ui::Image>())
        background->color = color;
    if (auto* caption = button.gameObject().GetComponentInChildren<ui::Text>()) {
        caption->color = textColor;
        caption->fontSize = 40.0f;
    }
    return button;
}

void AddTitleBand(RuMessageBox& box, GameObject& card, const Look& look) {
    ui::Image& band = ui::CreatePanel(card, "Title Band", look.band);
    ui::RectOf(band).Place({0.5f, 1.0f}, {0.0f, -18.0f}, {kCardSize.x - 36.0f, 92.0f});
    ui::Text& title = ui::CreateText(band.gameObject(), "Title", "", 46.0f);
    title.color = look.title;
    title.wrap = false;
    ui::RectOf(title).Stretch({20.0f, 4.0f, 20.0f, 4.0f});
    box.TitleLabel = &title;
}

void AddTexts(RuMessageBox& box, GameObject& card, const Look& look) {
    ui::Text& message = ui::CreateText(card, "Message", "", 38.0f);
    message.color = look.text;
    // The insets of 150 and 124 keep the message clear of the buttons, which reach 36 + 100 = 136,
    // and of the title band, which reaches 18 + 92 = 110. Change them together with those sizes.
    ui::RectOf(message).Stretch({56.0f, 150.0f, 56.0f, 124.0f});
    box.MainTextLabel = &message;

    ui::Text& countdown = ui::CreateText(card, "Countdown", "", 84.0f);
    countdown.color = look.countdown;
    ui::RectOf(countdown).Place({0.5f, 0.0f}, {0.0f, kButtonY}, {kButtonSize.x, kButtonSize.y});
    box.CountdownText = &countdown;
}

// Yes and the video share the left place and No the right, as no box shows Yes and the video
// together; Ok stands alone in the middle.
void AddButtons(RuMessageBox& box, GameObject& card, const Look& look) {
    box.ButtonYes = &MakeButton(card, "Yes", "好呀", look.yes, look.light, -kButtonSlot);
    box.ButtonNo = &MakeButton(card, "No", "不要", look.no, look.light, kButtonSlot);
    box.ButtonOk = &MakeButton(card, "Ok", "好的", look.ok, look.dark, 0.0f);
    box.ButtonAdvert = &MakeButton(card, "Advert", "看视频", look.advert, look.light, -kButtonSlot);
}

} // namespace

RuMessageBox& CreateMessageBoxPanel(engine::Scene& scene) {
    const Look look;
    ui::Canvas& canvas = MakeCanvas(scene);
    GameObject& holder = ui::CreateWidget("RuMessageBox", &canvas.gameObject());
    ui::RectOf(holder).Stretch();
    RuMessageBox& box = holder.AddComponent<RuMessageBox>();

    // The backdrop takes the touches meant for the game behind the box.
    ui::Image& backdrop = ui::CreatePanel(holder, "Panel", look.backdrop, false);
    ui::RectOf(backdrop).Stretch();
    GameObject& panel = backdrop.gameObject();
    box.PanelParent = &panel;

    GameObject& scale = ui::CreateWidget("Scale", &panel);
    ui::RectOf(scale).Place({0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
    box.ScaleParent = &scale;
    // The frame fills the whole 880 by 500 and the card on top is inset by 10, so the frame shows
    // as a border 10 wide. It has to be created before the card to lie under it.
    ui::RectOf(ui::CreatePanel(scale, "Frame", look.frame)).Stretch();
    ui::Image& card = ui::CreatePanel(scale, "Card", look.card);
    ui::RectOf(card).Stretch({10.0f, 10.0f, 10.0f, 10.0f});

    AddTitleBand(box, card.gameObject(), look);
    AddTexts(box, card.gameObject(), look);
    AddButtons(box, card.gameObject(), look);
    // Only the panel is hidden. The component sits on the holder above it, which stays active so
    // that LateUpdate can still pick up queued messages and show the panel.
    panel.SetActive(false);
    engine::ui::ModalScreen::On(panel);
    return box;
}
