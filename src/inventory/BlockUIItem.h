#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
namespace ui {
class Toggle;
}
} // namespace engine
class BlockObj;

// One quick-bar slot: the catalogue entry it holds and the toggle that shows the entry's icon
// (on its child raw image) and is on while the slot is selected.
class BlockUIItem : public engine::Component {
public:
    BlockObj* CurrentBlock = nullptr;
    engine::ui::Toggle* Button = nullptr;
    engine::Camera* renderCam = nullptr;

    // Shows the entry's icon (made with renderCam, switched on only for it) and keeps the entry.
    void SetBlock(BlockObj* entry);
};
