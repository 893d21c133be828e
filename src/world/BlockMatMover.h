#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace engine {
class MeshRenderer;
}

// Lets one model show any block's strip of atlas cells: when it starts it shifts the main
// texture of the renderer's own material by `XPos` groups of six cells along u (0.1 each) and
// by `YPos` atlas rows down along v.
class BlockMatMover : public engine::Component {
public:
    // Set in the scene.
    engine::MeshRenderer* renderer = nullptr;
    std::int32_t XPos = 0;
    std::int32_t YPos = 0;

    void Start() override;
};
