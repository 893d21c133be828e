/*
 * Keeps a box of edges round the block the camera points at. Start builds the box hidden; Update
 * then either hides it, while the controls are off, or calls Look at intervals. Look casts the
 * shared editing ray, turns the hit into a block and a cell, and moves the box only when that pair
 * differs from lastBlock and lastPos.
 */
#include "player/HighlightBlock.h"

#include "blocks/BlockFire.h"
#include "blocks/BlockWater.h"
#include "blocks/ModelBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "player/ForwardRay.h"
#include "player/PlayerController.h"
#include "player/RuFirstPersonController.h"
#include "world/BlockAir.h"
#include "world/Terrain.h"

namespace {

constexpr unsigned kEdge = 0x1b1f2a;
constexpr float kHalf = 0.505f; // just outside the block's faces, so the edges are not hidden
constexpr float kThick = 0.035f;

} // namespace

// Each axis gets four edges, one for each sign pair of the two other axes, which makes twelve
// boxes in one model.
engine::GameObject* HighlightBlock::BuildHighlightBox(engine::GameObject* parent) {
    engine::GameObject* box = engine::GameObject::Create("Block Highlight", parent);
    ModelBuilder model;
    const glm::vec4 colour = Colour(kEdge);
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (float su : {-1.0f, 1.0f}) {
            for (float sv : {-1.0f, 1.0f}) {
                glm::vec3 min(0.0f);
                glm::vec3 max(0.0f);
                // Along its own axis an edge runs from -0.54 to 0.54, so neighbouring edges meet
                // at the corners. Across it, with su = 1, it covers 0.47 to 0.54.
                min[axis] = -kHalf - kThick;
                max[axis] = kHalf + kThick;
                min[u] = su * kHalf - kThick;
                max[u] = su * kHalf + kThick;
                min[v] = sv * kHalf - kThick;
                max[v] = sv * kHalf + kThick;
                model.Box(min, max, colour);
            }
        }
    }
    model.Attach(*box, "Edges", ModelMaterials::Glowing());
    return box;
}

void HighlightBlock::Start() {
    mainCamera = gameObject().GetComponent<engine::Camera>();
    playerController = PlayerController::PlayerCont;
    // A factory set before Start replaces the built-in box.
    if (!highlightPrefab)
        highlightPrefab = BuildHighlightBox;
    highlight = highlightPrefab(nullptr);
    if (highlight)
        highlight->SetActive(false);
}

void HighlightBlock::Update() {
    // While the chat has switched the controls off the box goes, or the creature's film would
    // show it; it comes back with the next look.
    const auto* movement = RuFirstPersonController::Instance;
    if (movement && !movement->controlsEnabled) {
        if (highlight)
            highlight->SetActive(false);
        // Forgetting the block makes the next Look treat even the same cell as new; otherwise it
        // would return early and leave the box hidden.
        lastBlock = nullptr;
        return;
    }
    // With 10 frames between looks, frames 10, 20 and 30 look. The controls check above still runs
    // every frame, so hiding does not wait for a turn.
    if (engine::Time::frameCount() % framesBetweenLooks != 0)
        return;
    Look();
}

void HighlightBlock::Look() {
    engine::RayHit hit;
    const auto* movement = RuFirstPersonController::Instance;
    // The reach is the movement's placing distance, or 8 when there is no movement component.
    const float reach = movement ? static_cast<float>(movement->BlockPlaceDistance()) : 8.0f;
    if (!RaycastForwardWithoutSelf(reach, hit, false))
        return;
    BlockRef block = Terrain::GetBlock(hit, false);
    // Unchanged generated cells share one block object, so the object alone does not say
    // whether the cross-hair moved.
    const WorldPos pos = Terrain::GetBlockPos(hit, false);
    if (block == lastBlock && pos == lastPos)
        return;
    if (!lastBlock && highlight)
        highlight->SetActive(false);
    // Returns before lastBlock and lastPos are updated, so the box and the memory still agree and
    // coming back to the same block needs no move.
    if (block && SeenThrough(*block))
        return;
    if (highlight) {
        highlight->transform().SetPosition(
            {static_cast<float>(pos.x), static_cast<float>(pos.y), static_cast<float>(pos.z)});
        highlight->SetActive(true);
    }
    lastBlock = std::move(block);
    lastPos = pos;
}

bool HighlightBlock::SeenThrough(Block& block) {
    return dynamic_cast<BlockAir*>(&block) || dynamic_cast<BlockWater*>(&block) ||
           dynamic_cast<BlockFire*>(&block);
}

bool HighlightBlock::RaycastForwardWithoutSelf(float maxDistance, engine::RayHit& hit,
                                               bool placing) const {
    if (!mainCamera) {
        hit = engine::RayHit{};
        return false;
    }
    const auto* movement = RuFirstPersonController::Instance;
    // Without a movement component there is no body to leave out, so self is null and the player
    // counts as not grounded.
    return ForwardRay::RaycastForwardWithoutSelf(
        *mainCamera, movement ? &movement->transform() : nullptr, movement && movement->grounded(),
        maxDistance, raycastMask, hit, placing);
}
