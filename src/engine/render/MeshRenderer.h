#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

class MeshFilter;

// Draws the mesh of the object's MeshFilter with a material.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) : material_(std::move(material)) {}
    ~MeshRenderer() override;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: the shared one is copied on first call, so changing it (a
    // texture offset, a colour) leaves every other renderer alone.
    Material& material();

    MeshFilter* filter() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> material_;
    bool ownsCopy_ = false;
    // Every camera's every frame asks each renderer for it; looking it up among the object's
    // components each time was a good part of gathering a frame's draws.
    mutable Weak<MeshFilter> filter_;
};

} // namespace engine
