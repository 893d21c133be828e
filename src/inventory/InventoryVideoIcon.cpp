/*
 * Switches the marks on one icon button on and off, skipping a part whose pointer is not set.
 */
#include "inventory/InventoryVideoIcon.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

void InventoryVideoIcon::HideVideoIcon() {
    if (icon)
        icon->SetActive(false);
}

void InventoryVideoIcon::SetVideosLeft(int n) {
    if (videoAmount)
        videoAmount->text = std::to_string(n);
    if (icon)
        icon->SetActive(true);
}

void InventoryVideoIcon::ShowNewIcon() {
    if (newTag)
        newTag->SetActive(true);
}

void InventoryVideoIcon::HideNewIcon() {
    if (newTag)
        newTag->SetActive(false);
}

bool InventoryVideoIcon::VideoIconShown() const {
    // Asks for the badge's own switch, so the answer can be true while the menu around it is
    // hidden.
    return icon && icon->activeSelf();
}

bool InventoryVideoIcon::NewIconShown() const {
    return newTag && newTag->activeSelf();
}
