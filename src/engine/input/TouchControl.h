#pragma once

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// An on-screen control of the touch layer: it follows its own fingers and, when its layer is
// polled, reports the named axes and buttons it is bound to.
class TouchControl : public Component, public ui::PointerHandler {
public:
    virtual void Report(InputFrame& frame) = 0;
};

} // namespace engine
