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
    engine::GameObject* instance = model ? model(nullptr) : nullptr;
    if (!instance)
        engine::log::Warning("catalogue", "entry {} has no model; its icon stays empty",
                             BlockTypeName(type));
    rt = std::make_shared<engine::RenderTexture>(iconSize, iconSize, iconDepthBits,
                                                 engine::RenderTextureFormat::ARGB32);
    rt->Create();
    renderCam.SetTargetTexture(rt);
    if (instance)
        instance->transform().SetPosition(iconStage);
    renderCam.Render();
    if (instance)
        engine::DestroyImmediate(instance);
    return rt;
}

bool BlockObj::CheckIfUnlocked() const {
    return engine::Preferences::GetInt(BlockTypeName(type), 0) == 1;
}
