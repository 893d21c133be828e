#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Keeps its object at the position of another one (or of that one's first child).
class SetToObjectPosition : public engine::Component {
public:
    engine::Weak<engine::Component> target;
    bool useChild = false;

    void Update() override;
};
