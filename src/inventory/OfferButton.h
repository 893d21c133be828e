#pragma once

namespace engine {
class GameObject;
}
class EggController;
class GameManager;
class InventoryController;
class PopupVideo;

// The offer button ("Offer") on the game screen, right of the menu button: a video icon over
// the offer's two lines.
namespace OfferButton {

PopupVideo& Build(engine::GameObject& hudRoot, InventoryController& inventory, EggController* egg,
                  GameManager* manager);

} // namespace OfferButton
