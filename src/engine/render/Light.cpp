/*
 * Keeps enabled lights in the RenderRegistry and takes a light out when it is disabled or
 * destroyed.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

Light::~Light() {
    RenderRegistry<Light>::Remove(this);
}

void Light::OnEnable() {
    RenderRegistry<Light>::Add(this);
}

void Light::OnDisable() {
    RenderRegistry<Light>::Remove(this);
}

} // namespace engine
