#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

// Keeps a widget exactly over another one, which may lie on another screen canvas (a copy the
// tutorial lights up over the real button it stands for). While the other one is hidden the
// widget stays where it was placed last.
class CoverWidget : public engine::Component {
public:
    // Looked up each frame: the real widget may be made after this one.
    std::function<engine::GameObject*()> target;

    void LateUpdate() override;
    // Moves over the target now; false when the target is hidden or gone.
    bool Follow();
};
