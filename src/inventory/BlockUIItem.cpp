/*
 * Puts a catalogue entry into a quick-bar slot and draws its icon on the toggle's picture; a null
 * entry leaves the slot as it was.
 */
#include "inventory/BlockUIItem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "world/BlockObj.h"

void BlockUIItem::SetBlock(BlockObj* entry) {
    if (!entry)
        return;
    if (Button)
        if (auto* image = Button->gameObject().GetComponentInChildren<engine::ui::RawImage>(true)) {
            // Without a camera no icon is drawn, but the slot still takes the entry.
            if (renderCam) {
                renderCam->SetEnabled(true);
                entry->CreateMenuIcon(*renderCam, *image);
                renderCam->SetEnabled(false);
            }
            Button->SetTargetGraphic(image);
        }
    CurrentBlock = entry;
}
