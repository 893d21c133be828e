/*
 * Serves one catalogue entry: fresh blocks, its icon and its unlock flag. An icon is made either
 * in one step by CreateMenuIcon or in two, with MenuIconTexture giving a blank texture that
 * DrawMenuIcon fills later. Both ways share rt and iconDrawn_, so the model is drawn at most once.
 */
#include "world/BlockObj.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "world/BlockFactory.h"

BlockRef BlockObj::GetEquippedBlock() const {
    return CreateBlock(type);
}

const std::shared_ptr<engine::RenderTexture>& BlockObj::CreateMenuIcon(engine::Camera& renderCam) {
    if (rt)
        return rt;
    MenuIconTexture();
    DrawMenuIcon(renderCam);
    return rt;
}

const std::shared_ptr<engine::RenderTexture>& BlockObj::MenuIconTexture() {
    if (!rt) {
        rt = std::make_shared<engine::RenderTexture>(iconSize, iconSize, iconDepthBits,
                                                     engine::RenderTextureFormat::ARGB32);
        // The icon camera clears what it draws into: the icons take turns with one depth buffer.
        rt->sharedDepth = true;
        rt->Create();
    }
    return rt;
}

void BlockObj::DrawMenuIcon(engine::Camera& renderCam) {
    if (iconDrawn_)
        return;
    // Set before the model is made, so an entry without a model warns once here and is not tried
    // again.
    iconDrawn_ = true;
    MenuIconTexture();
    engine::GameObject* instance = MakeModel();
    renderCam.SetTargetTexture(rt);
    if (instance)
        instance->transform().SetPosition(iconStage);
    // Runs even without a model, so the texture is still rendered to.
    renderCam.Render();
    // Removed at once rather than later, because the next entry's model is put on the same spot.
    if (instance)
        engine::DestroyImmediate(instance);
}

void BlockObj::MakeAndDropModel() const {
    if (engine::GameObject* instance = model ? model(nullptr) : nullptr)
        engine::DestroyImmediate(instance);
}

// Null when no factory is set or the factory itself gives null.
engine::GameObject* BlockObj::MakeModel() const {
    engine::GameObject* instance = model ? model(nullptr) : nullptr;
    if (!instance)
        engine::log::Warning("catalogue", "entry {} has no model; its icon stays empty",
                             BlockTypeName(type));
    return instance;
}

bool BlockObj::CheckIfUnlocked() const {
    // A flag that was never stored reads as 0, so the kind counts as locked.
    return engine::Preferences::GetInt(BlockTypeName(type), 0) == 1;
}
