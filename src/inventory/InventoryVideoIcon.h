#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

// The marks on a palette or creature button: the video badge with the number of videos still
// needed, and the "新" tag of something just unlocked.
class InventoryVideoIcon : public engine::Component {
public:
    engine::GameObject* icon = nullptr;
    engine::ui::Text* videoAmount = nullptr;
    engine::GameObject* newTag = nullptr;

    engine::GameObject* NewTag() const { return newTag; }
    void HideVideoIcon();
    // Shows the badge with `n` on it.
    void SetVideosLeft(int n);
    void ShowNewIcon();
    void HideNewIcon();
    bool VideoIconShown() const;
    bool NewIconShown() const;
};
