/*
 * Keeps a renderer's material, its cached MeshFilter and its entry in the registry of enabled
 * renderers.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
    RenderRegistry<MeshRenderer>::Remove(this);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // The new material may be shared with others, so the next material() call copies it again.
    ownsCopy_ = false;
}

Material& MeshRenderer::material() {
    if (!material_)
        material_ = std::make_shared<Material>();
    else if (!ownsCopy_)
        material_ = std::make_shared<Material>(*material_);
    ownsCopy_ = true;
    return *material_;
}

MeshFilter* MeshRenderer::filter() const {
    // A kept filter counts only while it is alive and not removed; otherwise the object is
    // searched again.
    if (MeshFilter* kept = filter_.get(); kept != nullptr && !kept->removed())
        return kept;
    filter_ = gameObject().GetComponent<MeshFilter>();
    return filter_.get();
}

void MeshRenderer::OnEnable() {
    RenderRegistry<MeshRenderer>::Add(this);
}

void MeshRenderer::OnDisable() {
    RenderRegistry<MeshRenderer>::Remove(this);
}

} // namespace engine
