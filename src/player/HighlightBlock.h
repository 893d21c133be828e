#pragma once

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RayHit.h"
#include "world/Block.h"
#include "world/WorldPos.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine
class PlayerController;

// The box round the block under the cross-hair, on the camera's object. It looks every tenth
// frame and moves only onto a different cell or block, so it stays where it was while the
// cross-hair points at the sky or at air, water or fire.
class HighlightBlock : public engine::Component {
public:
    static constexpr int framesBetweenLooks = 10;

    engine::LayerMask raycastMask = engine::Layers::kAll;
    engine::Resources::Factory highlightPrefab;
    engine::Camera* mainCamera = nullptr;
    PlayerController* playerController = nullptr;
    // Held, not just remembered: a dug block's address cannot come back as a new block's.
    BlockRef lastBlock;
    WorldPos lastPos;
    engine::GameObject* highlight = nullptr;

    void Start() override;
    void Update() override;
    // The same query as the button handler's, from this object's camera.
    bool RaycastForwardWithoutSelf(float maxDistance, engine::RayHit& hit, bool placing) const;

    // The box: twelve thin dark edges a little larger than a block, centred on its object.
    static engine::GameObject* BuildHighlightBox(engine::GameObject* parent);

private:
    void Look();
    static bool SeenThrough(Block& block);
};
