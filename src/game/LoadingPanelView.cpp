#include "game/LoadingPanelView.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenOverlay.h"
#include "game/Loading.h"

void LoadingPanelView::LateUpdate() {
    if (!loading)
        return;
    const auto width = static_cast<float>(engine::Screen::width);
    const auto height = static_cast<float>(engine::Screen::height);
    engine::ScreenOverlay::Image({{0.0f, 0.0f, width, height}, nullptr, {0, 0, 1, 1}, coverColor});
    const int mainSize = engine::Screen::height / 12, subSize = engine::Screen::height / 24;
    // The main text keeps its place while the full stops come and go: it is laid out as if all
    // three were there.
    engine::ScreenOverlay::Label(
        {{width * 0.5f - static_cast<float>(mainSize) * 3.0f,
          height * 0.5f - static_cast<float>(mainSize), static_cast<float>(mainSize) * 8.0f,
          static_cast<float>(mainSize) * 1.2f},
         loading->LoadingText,
         mainSize,
         textColor,
         engine::TextAnchor::MiddleLeft});
    engine::ScreenOverlay::Label({{0.0f, height * 0.5f + static_cast<float>(subSize) * 0.6f, width,
                                   static_cast<float>(subSize) * 1.4f},
                                  loading->LoadingSubText,
                                  subSize,
                                  {textColor.r, textColor.g, textColor.b, 0.8f},
                                  engine::TextAnchor::MiddleCenter});
}
