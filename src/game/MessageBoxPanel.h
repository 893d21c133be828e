#pragma once

namespace engine {
class Scene;
}

class RuMessageBox;

// Builds the message box in the game's look on its own screen canvas, drawn above the rest of
// the interface: a dimmed backdrop that takes every touch while a box is up, a rounded card
// with the title band, the text, the countdown and the four buttons. The box starts hidden.
RuMessageBox& CreateMessageBoxPanel(engine::Scene& scene);
