#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace engine::ui {

class ToggleGroup;

// Builders of ready-made widgets in the default theme. Each makes a scene object (with a rect
// transform) under parent; place it afterwards through RectOf(...).
GameObject& CreateWidget(std::string name, GameObject* parent);
Canvas& CreateCanvas(std::string name, Canvas::RenderMode mode = Canvas::RenderMode::ScreenSpace);
Canvas& CreateCanvas(std::string name, Scene& scene,
                     Canvas::RenderMode mode = Canvas::RenderMode::ScreenSpace);
RectTransform& RectOf(GameObject& object);
RectTransform& RectOf(const Component& component);

Image& CreatePanel(GameObject& parent, std::string name, glm::vec4 color, bool rounded = true);
Text& CreateText(GameObject& parent, std::string name, std::string text, float fontSize,
                 TextAnchor alignment = TextAnchor::MiddleCenter);
Button& CreateButton(GameObject& parent, std::string name, std::string label);
// A check box with a label to its right.
Toggle& CreateToggle(GameObject& parent, std::string name, std::string label,
                     ToggleGroup* group = nullptr);
Slider& CreateSlider(GameObject& parent, std::string name);
InputField& CreateInputField(GameObject& parent, std::string name, std::string placeholder);
// A vertical scroll view whose content stacks its children (a VerticalLayoutGroup).
ScrollRect& CreateScrollView(GameObject& parent, std::string name);

} // namespace engine::ui
