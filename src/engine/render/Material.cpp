/*
 * Works out a material's draw queue and stores texture offsets and scales by property name.
 * Placements are created on the first Set; the getters never add one.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string materialName) : name(std::move(materialName)) {}

int Material::renderQueue() const {
    // 0 is a valid override; only negative values leave the choice to the blend mode.
    if (renderQueueOverride >= 0)
        return renderQueueOverride;
    switch (blend) {
    case BlendMode::Opaque:
        return RenderQueue::Opaque;
    case BlendMode::Cutout:
        return RenderQueue::AlphaTest;
    case BlendMode::Transparent:
    case BlendMode::Additive:
        return RenderQueue::Transparent;
    }
    // Reached only by a value outside the enum.
    return RenderQueue::Opaque;
}

void Material::SetTextureOffset(std::string_view property, glm::vec2 offset) {
    // The map's transparent comparison lets a string_view be looked up without building a string;
    // one is made only on insertion.
    auto it = placements_.find(property);
    if (it == placements_.end())
        it = placements_.emplace(std::string(property), Placement{}).first;
    // A new entry keeps scale 1, so setting just the offset does not change the texture's size.
    it->second.offset = offset;
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
    auto it = placements_.find(property);
    return it == placements_.end() ? glm::vec2(0.0f) : it->second.offset;
}

void Material::SetTextureScale(std::string_view property, glm::vec2 scale) {
    auto it = placements_.find(property);
    if (it == placements_.end())
        it = placements_.emplace(std::string(property), Placement{}).first;
    it->second.scale = scale;
}

glm::vec2 Material::GetTextureScale(std::string_view property) const {
    auto it = placements_.find(property);
    // An unknown property reads as scale 1, not 0, which would collapse the texture to a point.
    return it == placements_.end() ? glm::vec2(1.0f) : it->second.scale;
}

} // namespace engine
