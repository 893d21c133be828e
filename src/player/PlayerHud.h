#pragma once

namespace engine {
class Scene;
class TouchButton;
class TouchLayer;
class TouchLookPad;
class TouchStick;
namespace ui {
class Canvas;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

// The game scene's heads-up display on its own screen canvas: the cross-hair, the touch
// controls (movement stick, look area, jump, dig, place, fire, dismount and the fly toggle),
// the fly-time readout beside the fly toggle and the compass. The buttons are big, round and
// labelled in Chinese and English for a child's thumb; fire and dismount start hidden, as they
// belong to riding.
struct PlayerHud {
    engine::ui::Canvas* canvas = nullptr;
    engine::TouchLayer* touchLayer = nullptr;
    engine::TouchStick* stick = nullptr;
    engine::TouchLookPad* lookPad = nullptr;
    engine::TouchButton* jump = nullptr;
    engine::TouchButton* dig = nullptr;
    engine::TouchButton* place = nullptr;
    engine::TouchButton* fire = nullptr; // a toggle: breathe fire until tapped again
    engine::TouchButton* dismount = nullptr;
    engine::TouchButton* fly = nullptr; // a toggle
    engine::ui::Text* flyTimeText = nullptr;
    engine::ui::RectTransform* compassNeedle = nullptr;

    static PlayerHud Build(engine::Scene& scene);
};
