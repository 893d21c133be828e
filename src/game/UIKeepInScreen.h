#pragma once

#include "engine/core/Component.h"

// Keeps its widget's rectangle inside the screen (a tooltip or bubble placed near an edge) by
// moving the widget back in each frame. Widgets on world canvases are left alone.
class UIKeepInScreen : public engine::Component {
public:
    void LateUpdate() override;
};
