/*
 * Builds ready-made widget trees. The larger Create functions make GameObjects with a
 * RectTransform, add the visible parts from the back forward, then add the control component and
 * hand it pointers to those parts. CreateButton, CreateInputField and CreateScrollView put the
 * control on the panel's own object, while CreateToggle and CreateSlider start from a bare widget
 * with an invisible hit area. References to components are used after further AddComponent calls,
 * so components must stay at a fixed address.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/WidgetTheme.h"

#include <cassert>

namespace engine::ui {
namespace {

const WidgetTheme& Theme() {
    return WidgetTheme::Default();
}

void MakeRounded(Image& image, float cornerScale) {
    image.sprite = WidgetTheme::Rounded();
    image.type = Image::Type::Sliced;
    image.sliceScale = cornerScale;
}

} // namespace

// The RectTransform is added here because RectOf, which the other builders rely on, requires one.
GameObject& CreateWidget(std::string name, GameObject* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    object->AddComponent<RectTransform>();
    return *object;
}

Canvas& CreateCanvas(std::string name, Canvas::RenderMode mode) {
    GameObject& object = CreateWidget(std::move(name), nullptr);
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.renderMode = mode;
    return canvas;
}

Canvas& CreateCanvas(std::string name, Scene& scene, Canvas::RenderMode mode) {
    // CreateWidget takes a parent and not a scene, so the RectTransform is added here by hand.
    GameObject* object = GameObject::Create(std::move(name), scene);
    object->AddComponent<RectTransform>();
    Canvas& canvas = object->AddComponent<Canvas>();
    canvas.renderMode = mode;
    return canvas;
}

RectTransform& RectOf(GameObject& object) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    assert(rect && "not a widget");
    return *rect;
}

RectTransform& RectOf(const Component& component) {
    return RectOf(component.gameObject());
}

Image& CreatePanel(GameObject& parent, std::string name, glm::vec4 color, bool rounded) {
    Image& image = CreateWidget(std::move(name), &parent).AddComponent<Image>();
    image.color = color;
    if (rounded)
        MakeRounded(image, 0.7f);
    return image;
}

Text& CreateText(GameObject& parent, std::string name, std::string text, float fontSize,
                 TextAnchor alignment) {
    Text& label = CreateWidget(std::move(name), &parent).AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = Theme().text;
    return label;
}

Button& CreateButton(GameObject& parent, std::string name, std::string label) {
    Image& background = CreatePanel(parent, std::move(name), Theme().button);
    GameObject& object = background.gameObject();
    RectOf(object).sizeDelta = {220.0f, 80.0f};
    // Text turns off raycastTarget in its constructor, so the caption does not take a tap meant
    // for the background.
    Text& caption = CreateText(object, "Text", std::move(label), 32.0f);
    caption.color = Theme().buttonText;
    RectOf(caption).Stretch({12.0f, 6.0f, 12.0f, 6.0f});
    Button& button = object.AddComponent<Button>();
    button.SetTargetGraphic(&background);
    return button;
}

Toggle& CreateToggle(GameObject& parent, std::string name, std::string label, ToggleGroup* group) {
    GameObject& object = CreateWidget(std::move(name), &parent);
    RectOf(object).sizeDelta = {260.0f, 64.0f};
    Image& hitArea = object.AddComponent<Image>();
    hitArea.color = glm::vec4(0.0f); // the whole row takes the tap, not only the box
    Image& box = CreatePanel(object, "Background", Theme().field);
    RectOf(box).Place({0.0f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
    Image& mark = CreatePanel(box.gameObject(), "Checkmark", Theme().accent);
    RectOf(mark).Stretch({10.0f, 10.0f, 10.0f, 10.0f});
    Text& caption = CreateText(object, "Label", std::move(label), 28.0f, TextAnchor::MiddleLeft);
    caption.wrap = false;
    // 68 is the box's 56 units plus a gap of 12.
    RectOf(caption).Stretch({68.0f, 0.0f, 0.0f, 0.0f});
    Toggle& toggle = object.AddComponent<Toggle>();
    toggle.SetTargetGraphic(&box);
    toggle.graphic = &mark;
    // The toggle is already off, so Set only reaches ShowGraphic, which hides the check mark; this
    // has to follow the assignment of graphic.
    toggle.SetIsOnWithoutNotify(false);
    if (group)
        toggle.SetGroup(group);
    return toggle;
}

Slider& CreateSlider(GameObject& parent, std::string name) {
    GameObject& object = CreateWidget(std::move(name), &parent);
    RectOf(object).sizeDelta = {360.0f, 56.0f};
    Image& hitArea = object.AddComponent<Image>();
    // Zero alpha keeps the hit area out of sight: UiMesh::AddQuad drops such quads.
    hitArea.color = glm::vec4(0.0f);
    Image& track = CreatePanel(object, "Background", Theme().track);
    RectOf(track).Stretch({14.0f, 16.0f, 14.0f, 16.0f});
    Image& fill = CreatePanel(track.gameObject(), "Fill", Theme().accent);
    RectOf(fill).sizeDelta = {0.0f, 0.0f};
    GameObject& handleArea = CreateWidget("Handle Slide Area", &object);
    // Same side insets as the track, so handle and fill run over the same span: 360 - 2 * 14 = 332
    // units at the starting size.
    RectOf(handleArea).Stretch({14.0f, 0.0f, 14.0f, 0.0f});
    Image& handle = CreatePanel(handleArea, "Handle", Theme().button);
    // Replaces the rounded sprite; the disc is made without a border, so it is drawn whole and not
    // sliced.
    handle.sprite = WidgetTheme::Disc();
    handle.type = Image::Type::Simple;
    RectOf(handle).sizeDelta = {56.0f, 0.0f};
    Slider& slider = object.AddComponent<Slider>();
    slider.fillRect = &RectOf(fill);
    slider.handleRect = &RectOf(handle);
    slider.SetTargetGraphic(&handle);
    slider.SetValueWithoutNotify(slider.minValue);
    return slider;
}

InputField& CreateInputField(GameObject& parent, std::string name, std::string placeholder) {
    Image& background = CreatePanel(parent, std::move(name), Theme().field);
    GameObject& object = background.gameObject();
    RectOf(object).sizeDelta = {420.0f, 72.0f};
    Text& hint =
        CreateText(object, "Placeholder", std::move(placeholder), 30.0f, TextAnchor::MiddleLeft);
    hint.color = Theme().placeholder;
    hint.wrap = false;
    RectOf(hint).Stretch({20.0f, 8.0f, 20.0f, 8.0f});
    Text& shown = CreateText(object, "Text", "", 30.0f, TextAnchor::MiddleLeft);
    shown.color = Theme().fieldText;
    shown.wrap = false;
    // Same insets and font size as the hint, so typed text appears where the hint stood.
    RectOf(shown).Stretch({20.0f, 8.0f, 20.0f, 8.0f});
    // A child of the text, so its position is in the same space that Text::CaretLocalPosition
    // reports.
    Image& caret = CreatePanel(shown.gameObject(), "Caret", Theme().fieldText, false);
    caret.raycastTarget = false;
    // Neither text wraps, so a long entry runs past the field; the mask cuts it at the edges.
    object.AddComponent<RectMask>();
    InputField& field = object.AddComponent<InputField>();
    field.textComponent = &shown;
    field.placeholder = &hint;
    field.caret = &caret;
    field.SetTargetGraphic(&background);
    return field;
}

ScrollRect& CreateScrollView(GameObject& parent, std::string name) {
    Image& background = CreatePanel(parent, std::move(name), Theme().panel);
    GameObject& object = background.gameObject();
    RectOf(object).sizeDelta = {420.0f, 300.0f};
    GameObject& viewport = CreateWidget("Viewport", &object);
    RectOf(viewport).Stretch({12.0f, 12.0f, 12.0f, 12.0f});
    viewport.AddComponent<RectMask>();
    GameObject& content = CreateWidget("Content", &viewport);
    RectTransform& contentRect = RectOf(content);
    // Both anchors sit on the viewport's top edge and span its width, and the pivot is at the top,
    // so the content grows downward as rows are added: at height 500 it reaches 500 units below
    // that edge.
    contentRect.anchorMin = {0.0f, 1.0f};
    contentRect.anchorMax = {1.0f, 1.0f};
    contentRect.pivot = {0.5f, 1.0f};
    // Zero width here means as wide as the viewport, 420 - 2 * 12 = 396 units at the starting
    // size; fitHeight leaves the height to the layout group.
    contentRect.sizeDelta = {0.0f, 0.0f};
    VerticalLayoutGroup& list = content.AddComponent<VerticalLayoutGroup>();
    list.fitHeight = true;
    list.spacing = 6.0f;
    list.padding = {8.0f, 8.0f, 8.0f, 8.0f};
    ScrollRect& scroll = object.AddComponent<ScrollRect>();
    scroll.content = &contentRect;
    scroll.viewport = &RectOf(viewport);
    return scroll;
}

} // namespace engine::ui
