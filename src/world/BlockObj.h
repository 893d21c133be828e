#pragma once

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "world/Block.h"
#include "world/BlockCategory.h"
#include "world/BlockType.h"

#include <cstdint>
#include <memory>

namespace engine {
class Camera;
class RenderTexture;
} // namespace engine

// A catalogue entry: one per placeable kind, on its own scene object. It turns its type into a
// fresh block for every placement, renders its model into an inventory icon once, and tells
// whether the player has unlocked it.
class BlockObj : public engine::Component {
public:
    static constexpr int iconSize = 256;
    static constexpr int iconDepthBits = 16;
    // Where the model is put for its icon; the icon camera looks there.
    static constexpr glm::vec3 iconStage{0.0f, 1000.0f, 0.0f};

    // Set in the scene.
    BlockType type = BlockType::None;
    BlockCategory category = BlockCategory::None;
    engine::Resources::Factory model; // the 3-D model: icon and the block in the player's hand
    std::int32_t videosToUnlock = 0;
    // The icon, made on the first request.
    std::shared_ptr<engine::RenderTexture> rt;

    // A new, independent block for `type` (changed set); air for Air, Teleport, None and values
    // outside the enumeration.
    BlockRef GetEquippedBlock() const;

    // The icon: on the first call the model is drawn once by `renderCam` into a new 256 x 256
    // texture at `iconStage` and removed at once; later calls draw nothing, and neither do
    // calls once the texture has been made to be drawn later (MenuIconTexture).
    const std::shared_ptr<engine::RenderTexture>& CreateMenuIcon(engine::Camera& renderCam);
    // The icon's texture, made blank on the first call, for DrawMenuIcon to draw later.
    const std::shared_ptr<engine::RenderTexture>& MenuIconTexture();
    // Draws the model into the icon's texture once, as CreateMenuIcon does.
    void DrawMenuIcon(engine::Camera& renderCam);
    bool menuIconDrawn() const { return iconDrawn_; }
    // Makes the model and removes it at once, drawing nothing.
    void MakeAndDropModel() const;
    // The same, shown on an image widget (anything with a `texture` to set).
    template <typename Image>
    Image& CreateMenuIcon(engine::Camera& renderCam, Image& target) {
        target.texture = CreateMenuIcon(renderCam);
        return target;
    }

    // The stored flag under the type's name is 1.
    bool CheckIfUnlocked() const;
    int GetVideosUntilUnlock() const { return videosToUnlock; }

private:
    engine::GameObject* MakeModel() const;

    bool iconDrawn_ = false;
};
