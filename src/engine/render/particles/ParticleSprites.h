#pragma once

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/particles/ParticleSettings.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {

// A strip of white particle pictures with alpha, tinted by each particle's colour.
inline constexpr int kParticleSpritePixels = 32;

Image BuildParticleSpriteImage();
std::shared_ptr<Texture2D> ParticleSpriteSheet();
// u range of the sprite on the strip (v spans 0..1).
glm::vec2 ParticleSpriteU(ParticleSprite sprite);

} // namespace engine
