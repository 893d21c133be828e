#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"

// A button action that shows the end of a scroll view (the newest chat line).
class Scroller : public engine::Component {
public:
    engine::Weak<engine::ui::ScrollRect> scrollRect;

    void Scroll();
};
