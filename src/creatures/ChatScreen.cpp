/*
 * Builds the chat screen's widgets in code, hands them to the Chat component and connects the
 * buttons to it. Build makes the canvas with Chat on it, then the dark panel, and the two column
 * functions fill the returned ChatScreen and Chat's own fields from the same widgets. Connect has
 * to come after them and after the close button, because it reads the pointers they set. Last of
 * all the panel is switched off, while the canvas keeps running.
 */
#include "creatures/ChatScreen.h"

#include "creatures/AIHappiness.h"
#include "creatures/Chat.h"
#include "creatures/ChatPanel.h"
#include "creatures/HappinessMeter.h"
#include "creatures/RefusedWords.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Widgets.h"
#include "game/motion/Scroller.h"

#include <glm/glm.hpp>

namespace ui = engine::ui;

namespace {

constexpr glm::vec2 kTopLeft{0.0f, 1.0f};

// Places a widget by its top-left corner, y measured down from the top of its parent.
void TopLeft(engine::Component& widget, glm::vec2 offset, glm::vec2 size) {
    // Anchors and pivot share one corner, so sizeDelta is the plain size and the position is that
    // of the widget's own corner. The layout's y grows upwards, hence the minus: an offset of (40,
    // 24) is stored as (40, -24).
    ui::RectTransform& rect = ui::RectOf(widget);
    rect.anchorMin = rect.anchorMax = rect.pivot = kTopLeft;
    rect.anchoredPosition = {offset.x, -offset.y};
    rect.sizeDelta = size;
}

ui::Button& ScreenButton(engine::GameObject& parent, const char* name, const char* label,
                         glm::vec4 colour) {
    // Counts on CreateButton putting an Image on the button itself and a Text on it or below it;
    // both are used without a check.
    ui::Button& button = ui::CreateButton(parent, name, label);
    button.gameObject().GetComponent<ui::Image>()->color = colour;
    ui::Text* caption = button.gameObject().GetComponentInChildren<ui::Text>();
    caption->fontSize = 30.0f;
    caption->color = {1.0f, 1.0f, 1.0f, 1.0f};
    return button;
}

// The left column: the name, the creature on film, its meter and the rename row.
void CreatureColumn(ChatScreen& built, Chat& chat, engine::GameObject& screen) {
    ui::Text& name = ui::CreateText(screen, "Chat Name", "", 44.0f);
    name.color = {1.0f, 0.9f, 0.45f, 1.0f};
    TopLeft(name, {40.0f, 24.0f}, {440.0f, 60.0f});
    chat.PonyName = &name;

    ui::Image& frame = ui::CreatePanel(screen, "Film Frame", {0.95f, 0.85f, 0.55f, 1.0f});
    frame.raycastTarget = false;
    TopLeft(frame, {50.0f, 92.0f}, {420.0f, 400.0f});
    auto& film = ui::CreateWidget("Film", &frame.gameObject()).AddComponent<ui::RawImage>();
    film.raycastTarget = false;
    // The film camera's square picture, its middle shown in the frame's shape.
    film.uvMin = {0.0f, 0.02f};
    // Margins of 8 leave 404 x 384 of the 420 x 400 frame, a ratio of about 1.05. The full width
    // over 0.955 of the height has nearly the same ratio, so the creature is not squashed. Change
    // the frame's size and these limits must change too.
    film.uvMax = {1.0f, 0.975f};
    ui::RectOf(film).Stretch({8.0f, 8.0f, 8.0f, 8.0f});
    chat.filmImage = &film;

    AIHappiness& meter = HappinessMeter::BuildOnScreen(screen);
    TopLeft(meter, {110.0f, 506.0f}, {HappinessMeter::width, HappinessMeter::height});
    built.meter = &meter;

    built.rename = &ui::CreateInputField(screen, ChatScreen::renameName, "新名字 New name");
    TopLeft(*built.rename, {40.0f, 600.0f}, {290.0f, 72.0f});
    built.rename->characterLimit = 16;
    built.renameOk =
        &ScreenButton(screen, ChatScreen::renameOkName, "改名", {0.55f, 0.42f, 0.85f, 1.0f});
    TopLeft(*built.renameOk, {340.0f, 600.0f}, {140.0f, 72.0f});
    chat.creatureInputField = built.rename;
}

// The right column: the bubbles, the line field and its send button.
void TalkColumn(ChatScreen& built, Chat& chat, engine::GameObject& screen) {
    ui::ScrollRect& list = ui::CreateScrollView(screen, "Chat List");
    TopLeft(list, {520.0f, 100.0f}, {720.0f, 480.0f});
    list.gameObject().GetComponent<ui::Image>()->color = {0.12f, 0.16f, 0.26f, 0.9f};
    built.list = &list;
    // Chat gets the content object, the part that moves when the list scrolls, not the scroll view
    // around it.
    chat.chatHolder = &list.content->gameObject();
    auto& scroller = screen.AddComponent<Scroller>();
    scroller.scrollRect = &list;
    chat.scroll = &scroller;

    built.line = &ui::CreateInputField(screen, ChatScreen::lineName, "和它说话… Say something");
    TopLeft(*built.line, {520.0f, 600.0f}, {550.0f, 72.0f});
    built.line->characterLimit = 80;
    // The child keeps typing line after line.
    built.line->keepFocusAfterSubmit = true;
    built.send =
        &ScreenButton(screen, ChatScreen::sendName, "发送 Send", {0.25f, 0.62f, 0.35f, 1.0f});
    TopLeft(*built.send, {1080.0f, 600.0f}, {160.0f, 72.0f});
    chat.inputField = built.line;
}

void Connect(ChatScreen& built) {
    // The listeners hold Chat weakly, so a press that comes after it is gone does nothing. The raw
    // line pointer is read only once that check has passed; the field lives under the same canvas
    // as Chat.
    engine::Weak<Chat> chat(built.chat);
    ui::InputField* line = built.line;
    ui::InputField* rename = built.rename;
    line->onSubmit.AddListener([chat](const std::string& text) {
        if (chat)
            chat->ChatReceived(text);
    });
    // A click carries no text, so it is read from the field here; pressing send and submitting the
    // field then go the same way.
    built.send->onClick.AddListener([chat, line] {
        if (chat)
            chat->ChatReceived(line->text());
    });
    rename->onSubmit.AddListener([chat](const std::string&) {
        if (chat)
            chat->ChangeCreatureName();
    });
    built.renameOk->onClick.AddListener([chat] {
        if (chat)
            chat->ChangeCreatureName();
    });
    // ToggleChat is reached only while the chat is open, so this button cannot open it.
    built.close->onClick.AddListener([chat] {
        if (chat && chat->IsOpen())
            chat->ToggleChat();
    });
}

} // namespace

ChatScreen ChatScreen::Build(engine::Scene& scene) {
    ChatPanel::RegisterMissing();
    RefusedWords::RegisterMissing();
    ChatScreen built;
    ui::Canvas& canvas = ui::CreateCanvas("Chat", scene);
    canvas.sortingOrder = sortingOrder;
    built.chat = &canvas.gameObject().AddComponent<Chat>();
    Chat& chat = *built.chat;
    chat.PlayerChatPanelPrefab = std::string(ChatPanel::playerTemplate);
    chat.PonyChatPanelPrefab = std::string(ChatPanel::ponyTemplate);
    chat.badWordsFile = RefusedWords::Load();

    ui::Image& screen =
        ui::CreatePanel(canvas.gameObject(), "Chat Screen", {0.05f, 0.08f, 0.15f, 0.94f}, false);
    ui::RectOf(screen).Stretch();
    built.screen = &screen.gameObject();
    chat.chatScreen = built.screen;
    // The reference screen, centred: a wider phone gets the extra room at both sides.
    engine::GameObject& content = ui::CreateWidget("Chat Content", built.screen);
    // Every column position is measured in this 1280 x 720 box: the right column ends at 1080 +
    // 160 = 1240, which leaves the same 40 at the right as at the left.
    ui::RectOf(content).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    CreatureColumn(built, chat, content);
    TalkColumn(built, chat, content);
    built.close = &ScreenButton(content, closeName, "关闭 Close", {0.85f, 0.35f, 0.3f, 1.0f});
    TopLeft(*built.close, {1080.0f, 20.0f}, {160.0f, 64.0f});
    Connect(built);
    built.screen->SetActive(false);
    ui::ModalScreen::On(*built.screen);
    return built;
}
