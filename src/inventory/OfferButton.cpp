/*
 * Assembles the offer button under the HUD root and attaches the PopupVideo that runs it. The
 * widgets come first, because the component is handed the button and its caption. The caption
 * starts empty and gets its words from PopupVideo.
 */
#include "inventory/OfferButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "inventory/InventoryArt.h"
#include "inventory/InventoryWidgets.h"
#include "inventory/PopupVideo.h"

#include <glm/glm.hpp>

namespace OfferButton {

PopupVideo& Build(engine::GameObject& hudRoot, InventoryController& inventory, EggController* egg,
                  GameManager* manager) {
    namespace ui = engine::ui;
    ui::Button& button =
        InventoryWidgets::ColouredButton(hudRoot, "Offer", "", {0.98f, 0.36f, 0.42f, 0.92f}, 28.0f);
    ui::RectOf(button).Place({0.0f, 1.0f}, {296.0f, -20.0f}, {200.0f, 120.0f});
    // With the pivot at the top left, the offset locates that corner, and the button reaches from
    // 296 to 496 across.
    ui::RectOf(button).pivot = {0.0f, 1.0f};
    ui::Image& icon = ui::CreatePanel(button.gameObject(), "Video Icon", glm::vec4(1.0f), false);
    icon.sprite = InventoryArt::VideoIcon();
    icon.raycastTarget = false;
    ui::RectOf(icon).Place({0.0f, 0.5f}, {12.0f, 0.0f}, {56.0f, 42.0f});
    auto* caption = button.gameObject().GetComponentInChildren<ui::Text>();
    ui::RectOf(*caption).Stretch({72.0f, 4.0f, 6.0f, 4.0f});

    auto& offer = button.gameObject().AddComponent<PopupVideo>();
    offer.inventoryController = &inventory;
    offer.button = &button.gameObject();
    offer.textBox = caption;
    // The egg controller and the manager may be null: PopupVideo checks both before use.
    offer.eggController = egg;
    offer.gameManager = manager;
    // The weak handle makes a press do nothing once the component is gone.
    button.onClick.AddListener([self = engine::Weak<PopupVideo>(&offer)] {
        if (self)
            self->PlayVideo();
    });
    return offer;
}

} // namespace OfferButton
