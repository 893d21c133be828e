/*
 * Shows messages in a panel, or logs a warning when its references are unset.
 */
#include "game/UIPopup.h"

#include "engine/core/Log.h"

void UIPopup::Show(const std::string& text) {
    engine::GameObject* shownPanel = panel.get();
    engine::ui::Text* label = messageText.get();
    if (!shownPanel || !label) {
        engine::log::Warning("ui",
                             "UIPopup on {}: panel or messageText is not set; \"{}\" not shown",
                             gameObject().name(), text);
        return;
    }
    // While the panel is open messages pile up: "A" then "B" reads "A;" and "B" on two lines.
    label->text = shownPanel->activeSelf() ? label->text + ";\n" + text : text;
    shownPanel->SetActive(true);
}
