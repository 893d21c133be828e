#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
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
    // Every view asks for the filter of every renderer: kept once found, until it is removed
    // (a filter added later comes after it, so it would not be the one found).
    mutable Weak<MeshFilter> filter_;
};

} // namespace engine
