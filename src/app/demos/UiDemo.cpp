/*
 * Builds a screen of widgets, a chat list and touch controls, with a live readout of the named
 * inputs those controls feed. BuildUiDemo creates the canvas and then the chat, since the text
 * field in the widgets panel appends to it. Widgets react through listeners that hold references
 * to other widgets, so these must live as long as the listeners can fire. The touch controls and
 * the readout are not linked directly: both go through the input names. With "press", DemoFingers
 * sends pointer events through the same event system real touches would use.
 */
#include "app/demos/Demos.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/Input.h"
#include "engine/input/TouchLayer.h"
#include "engine/input/TouchWidgets.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/WidgetTheme.h"
#include "engine/ui/Widgets.h"

#include <fmt/format.h>

#include <algorithm>

namespace app::demos {
namespace {

using engine::Component;
using engine::GameObject;
using namespace engine::ui;

// Shows what the named inputs read this frame, whichever device produces them.
class NamedInputReadout : public engine::Component {
public:
    // Must be set before the first Update, which writes to it unchecked.
    Text* text = nullptr;

    void Update() override {
        using engine::Input;
        auto state = [](const char* name) {
            return Input::GetButton(name) ? "按住 held" : "—";
        };
        // Fly is shown as on or off and not as held, because its touch button is created as a
        // toggle.
        text->text = fmt::format(
            "Horizontal {:+.2f}    Vertical {:+.2f}\nMouse X {:+.2f}    Mouse Y {:+.2f}\n"
            "Jump {}   Dig {}   Place {}   Fire {}\nFly {}   Inventory {}   Dismount {}",
            Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"), Input::GetAxis("Mouse X"),
            Input::GetAxis("Mouse Y"), state("Jump"), state("Dig"), state("Place"), state("Fire"),
            Input::GetButton("Fly") ? "开 on" : "关 off", state("Inventory"), state("Dismount"));
    }
};

// With the word "press" after the demo's name, two fingers hold the stick up and to the right
// and press jump, so a screenshot shows the controls at work.
class DemoFingers : public engine::Component {
public:
    // Both pointers must be set before Start, which dereferences them.
    Component* stick = nullptr;
    Component* jump = nullptr;

    // Uses two pointer ids, 100 and 101, so that the presses count as separate fingers. Neither is
    // released here, so the stick stays tilted and jump stays down. Window y grows downwards, so
    // the -70 moves the finger up.
    void Start() override {
        glm::vec2 stickAt = WindowPoint(*stick);
        EventSystem::PointerDown(100, stickAt);
        EventSystem::PointerMove(100, stickAt + glm::vec2(60.0f, -70.0f));
        EventSystem::PointerDown(101, WindowPoint(*jump));
    }

private:
    // Finds a widget's centre in window pixels. The mean of two opposite corners is the centre in
    // canvas units, which the scale factor turns into pixels. Canvas y grows upwards and window y
    // downwards, so y is flipped: 126 in a window 720 high becomes 594.
    static glm::vec2 WindowPoint(const Component& widget) {
        // Brings the layout up to date first, since the corners are read before a frame may have
        // been laid out.
        EventSystem::UpdateLayout();
        auto corners = RectOf(widget).CanvasCorners();
        float scale = RectOf(widget).canvas()->scaleFactor();
        glm::vec2 pixels = (corners[0] + corners[2]) * 0.5f * scale;
        return {pixels.x, EventSystem::screenSize().y - pixels.y};
    }
};

Image& Panel(GameObject& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    Image& panel = CreatePanel(parent, name, WidgetTheme::Default().panel);
    RectOf(panel).Place({0.0f, 0.0f}, at, size);
    return panel;
}

// Places a widget by its top-left corner inside a panel, y measured down from the top.
void TopLeft(engine::Component& widget, glm::vec2 offset, glm::vec2 size) {
    RectTransform& rect = RectOf(widget);
    // With the anchors and the pivot all in the upper left corner, the position is the distance
    // between the two corners. Canvas y points up, hence the minus sign: an offset of (24, 18)
    // becomes (24, -18).
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 1.0f};
    rect.anchoredPosition = {offset.x, -offset.y};
    rect.sizeDelta = size;
}

// Adds the text under the scroll view's content and does not scroll; callers do that once after
// adding their lines.
void AddLine(ScrollRect& scroll, const std::string& line) {
    Text& text =
        CreateText(scroll.content->gameObject(), "Line", line, 24.0f, TextAnchor::UpperLeft);
    (void)text;
}

void BuildWidgetsPanel(GameObject& root, ScrollRect& chat) {
    Image& panel = Panel(root, "Widgets", {20.0f, 250.0f}, {620.0f, 450.0f});
    GameObject& box = panel.gameObject();
    Text& title =
        CreateText(box, "Title", "你好，小朋友！Hello, friends!", 34.0f, TextAnchor::UpperLeft);
    TopLeft(title, {24.0f, 18.0f}, {572.0f, 44.0f});
    title.color = {1.0f, 0.86f, 0.35f, 1.0f};
    Text& intro = CreateText(box, "Intro",
                             "在山丘上盖房子，和小飞龙一起飞翔。Build a house on the hills and fly "
                             "with your little dragon.",
                             22.0f, TextAnchor::UpperLeft);
    TopLeft(intro, {24.0f, 70.0f}, {572.0f, 60.0f});

    Button& button = CreateButton(box, "Press", "按我 Press me");
    TopLeft(button, {24.0f, 140.0f}, {230.0f, 66.0f});
    Text& count =
        CreateText(box, "Count", "还没按过 Not pressed yet", 24.0f, TextAnchor::MiddleLeft);
    TopLeft(count, {272.0f, 140.0f}, {324.0f, 66.0f});
    // The counter has to outlive this function, so the listener shares ownership of it. The label
    // is captured by reference and sits in the same panel as the button.
    auto presses = std::make_shared<int>(0);
    button.onClick.AddListener([presses, &count] {
        ++*presses;
        count.text = fmt::format("按了 {} 次 Pressed {} times", *presses, *presses);
    });

    // The three toggles get the same group, which ties them together as one choice.
    auto& group = box.AddComponent<ToggleGroup>();
    struct Level {
        const char* label;
        float width;
    };
    const Level levels[] = {{"低 Low", 160.0f}, {"中 Medium", 214.0f}, {"高 High", 178.0f}};
    // Running left edge, moved on by each width plus a gap of 10: 24, 194, 418. The last toggle
    // ends at 596, in line with the 572 wide rows that start at 24.
    float x = 24.0f;
    for (int i = 0; i < 3; ++i) {
        Toggle& toggle = CreateToggle(box, "Quality", levels[i].label, &group);
        TopLeft(toggle, {x, 220.0f}, {levels[i].width, 56.0f});
        // Starts with the middle level selected.
        toggle.SetIsOn(i == 1);
        x += levels[i].width + 10.0f;
    }

    Text& sliderLabel =
        CreateText(box, "Sensitivity", "灵敏度 Sensitivity 2.0", 24.0f, TextAnchor::MiddleLeft);
    TopLeft(sliderLabel, {24.0f, 288.0f}, {250.0f, 56.0f});
    Slider& slider = CreateSlider(box, "Slider");
    TopLeft(slider, {280.0f, 288.0f}, {316.0f, 56.0f});
    // The range is set before the value, so that 2.0 is judged against 0.5 to 5.0 and not the
    // default limits. Setting it without notice leaves the label alone, which is why its first
    // text already says 2.0; change both together.
    slider.minValue = 0.5f;
    slider.maxValue = 5.0f;
    slider.SetValueWithoutNotify(2.0f);
    slider.onValueChanged.AddListener([&sliderLabel](float value) {
        sliderLabel.text = fmt::format("灵敏度 Sensitivity {:.1f}", value);
    });

    InputField& field = CreateInputField(box, "Chat Field", "和飞龙说话… Talk to the dragon");
    TopLeft(field, {24.0f, 362.0f}, {572.0f, 66.0f});
    field.characterLimit = 60;
    // Ignores empty input. The line is copied into the chat before the field is cleared, because
    // it arrives as a reference that could point to the field's own text. Scrolling comes last so
    // that it takes in the new line.
    field.onSubmit.AddListener([&chat, &field](const std::string& line) {
        if (line.empty())
            return;
        AddLine(chat, "我 Me: " + line);
        field.SetText("");
        chat.ScrollToBottom();
    });
}

ScrollRect& BuildChat(GameObject& root) {
    ScrollRect& scroll = CreateScrollView(root, "Chat");
    RectOf(scroll).Place({0.0f, 0.0f}, {660.0f, 400.0f}, {600.0f, 300.0f});
    const char* lines[] = {"小飞龙向你打招呼！The little dragon says hello!",
                           "你盖了一座红色的房子。You built a red house.",
                           "太阳下山了，星星出来了。The sun sets and the stars come out.",
                           "小马跑过草地。A pony gallops across the grass."};
    // Repeats four sentences to make forty numbered lines, far more than a view 300 high can show,
    // so there is something to scroll. The fifth line, i = 4, starts again with the first
    // sentence.
    for (int i = 0; i < 40; ++i)
        AddLine(scroll, fmt::format("{:>2}. {}", i + 1, lines[i % 4]));
    scroll.ScrollToBottom();
    return scroll;
}

void BuildTouchControls(GameObject& root, bool press) {
    GameObject& controls = CreateWidget("Touch Controls", &root);
    // Fills the whole canvas, so the positions below count from the canvas's lower left corner.
    RectOf(controls).Stretch();
    controls.AddComponent<engine::TouchLayer>();

    engine::TouchStick& stick = engine::CreateTouchStick(controls);
    RectOf(stick).Place({0.0f, 0.0f}, {30.0f, 16.0f}, {220.0f, 220.0f});

    // Spans x = 270 to 640, between the stick, which ends at 250, and the leftmost button at 764,
    // so touch areas do not overlap.
    engine::TouchLookPad& look = engine::CreateLookPad(controls);
    RectOf(look).Place({0.0f, 0.0f}, {270.0f, 16.0f}, {370.0f, 220.0f});
    Text& hint = CreateText(look.gameObject(), "Hint", "拖动看看\nDrag to look", 26.0f);
    RectOf(hint).Stretch();

    struct ButtonLayout {
        const char* name;
        const char* label;
        bool toggle;
        glm::vec2 at;
    };
    // The names are the input names that the readout queries, so a renamed entry would stop
    // driving its value. Positions form a grid with steps of 124, the button size of 112 plus a
    // gap of 12.
    const ButtonLayout buttons[] = {
        {"Jump", "跳 Jump", false, {1136.0f, 16.0f}},
        {"Place", "放 Place", false, {1012.0f, 16.0f}},
        {"Dig", "挖 Dig", false, {888.0f, 16.0f}},
        {"Fire", "火 Fire", false, {764.0f, 16.0f}},
        {"Fly", "飞 Fly", true, {1136.0f, 140.0f}},
        {"Inventory", "包 Bag", false, {1012.0f, 140.0f}},
        {"Dismount", "下 Off", false, {888.0f, 140.0f}},
    };
    // Found by name in the loop. The table has to keep its "Jump" entry, as DemoFingers uses this
    // pointer unchecked.
    Component* jump = nullptr;
    for (const ButtonLayout& layout : buttons) {
        engine::TouchButton& button =
            engine::CreateTouchButton(controls, layout.name, layout.label, layout.toggle);
        RectOf(button).Place({0.0f, 0.0f}, layout.at, {112.0f, 112.0f});
        button.gameObject().GetComponentInChildren<Text>()->fontSize = 22.0f;
        if (button.buttonName == "Jump")
            jump = &button;
    }
    // Added last, when both target widgets exist.
    if (press) {
        auto& fingers = controls.AddComponent<DemoFingers>();
        fingers.stick = &stick;
        fingers.jump = jump;
    }
}

void BuildReadout(GameObject& root) {
    // Fits between its neighbours: the upper button row ends at y = 252 and the chat begins at
    // 400, while this covers 264 to 392.
    Image& panel = Panel(root, "Readout", {660.0f, 264.0f}, {600.0f, 128.0f});
    Text& text = CreateText(panel.gameObject(), "Values", "", 20.0f, TextAnchor::MiddleLeft);
    RectOf(text).Stretch({18.0f, 4.0f, 12.0f, 4.0f});
    panel.gameObject().AddComponent<NamedInputReadout>().text = &text;
}

void BuildUiDemo(engine::Scene& scene) {
    GameObject* eye = GameObject::Create("Main Camera", scene);
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>().backgroundColor = {0.51f, 0.77f, 0.92f, 1.0f};
    // Every click in this demo is meant for the widgets.
    engine::DesktopInput::SetCaptureAllowed(false);

    Canvas& canvas = CreateCanvas("Canvas", scene);
    GameObject& root = canvas.gameObject();
    ScrollRect& chat = BuildChat(root);
    BuildWidgetsPanel(root, chat);
    BuildReadout(root);
    const auto& words = Arguments();
    // Matches the exact word; other words are ignored.
    BuildTouchControls(root, std::find(words.begin(), words.end(), "press") != words.end());
}

const bool registered = Register(
    {"ui",
     "widgets (Chinese and English text, a button, toggles in a group, a slider, a text field, "
     "a scroll view) and the touch stick, look pad and buttons with their named values live "
     "(the word press after the name holds the stick and jump)",
     BuildUiDemo});

} // namespace
} // namespace app::demos
