#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

// A developer's tool for looking at templates one at a time: the up and down arrow keys step
// through the list and show the entry at this object's place.
class TemplateViewer : public engine::Component {
public:
    // Resource paths of the templates shown.
    std::vector<std::string> templates;
    int index = 0;
    // Optional: shows the index and the template's name.
    engine::ui::Text* text = nullptr;

    void Start() override;
    void Update() override;

    // The instance on show, or null.
    engine::GameObject* shown() const { return shown_.get(); }

private:
    void Show();

    glm::vec3 referencePosition_{0.0f};
    glm::quat referenceRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Weak<engine::GameObject> shown_;
};
