#pragma once

#include "engine/core/Component.h"
#include "game/scenes/SceneLook.h"

class Loading;
namespace engine::ui {
class Canvas;
class Image;
} // namespace engine::ui

// The loading overlay as the child sees it: a canvas of its own under the panel object, over
// the whole screen and over the HUD (which it also keeps from being pressed), below message
// boxes and the publisher's pages. It shows the menu's sky and hills, the main text large in
// the title's lettering and the sub-text on a light band below, and follows the overlay's texts
// every frame. Deactivating the panel object hides all of it.
class LoadingPanelView : public engine::Component {
public:
    // Above the HUD's canvas (0), below the message box (100).
    static constexpr int sortingOrder = 50;
    static constexpr float mainFontSize = 92.0f;
    static constexpr float subFontSize = 40.0f;

    Loading* loading = nullptr;

    void Awake() override;
    void LateUpdate() override;

    engine::ui::Canvas* canvas() const { return canvas_; }
    const engine::ui::Text& mainText() const { return *main_.text; }
    const engine::ui::Text& subText() const { return *sub_; }
    // The band behind the sub-text; hidden while the sub-text is empty.
    const engine::GameObject& subBand() const { return *band_; }

private:
    engine::ui::Canvas* canvas_ = nullptr;
    SceneLook::ShadowedText main_;
    engine::ui::Text* sub_ = nullptr;
    engine::GameObject* band_ = nullptr;
};
