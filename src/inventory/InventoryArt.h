#pragma once

namespace engine::ui {
struct Sprite;
}

// Pictures of the inventory, painted by code.
namespace InventoryArt {

// A red video screen with a white play triangle: the badge of a locked block.
const engine::ui::Sprite& VideoIcon();

} // namespace InventoryArt
