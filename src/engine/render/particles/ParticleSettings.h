#pragma once

#include "engine/render/Material.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

enum class SimulationSpace { Local, World };
enum class EmitterShape { Point, Sphere, Cone, Box };
// Pictures on the particle sprite sheet.
enum class ParticleSprite { SoftDot, Flame, Spark, Heart, Fish, Seahorse, Raindrop, Puff };
inline constexpr int kParticleSpriteCount = 8;

struct ColorKey {
    float time = 0.0f; // 0 at birth, 1 at death
    glm::vec4 color{1.0f};
};

// Piecewise-linear colour over a particle's life; no keys means white.
struct ColorGradient {
    std::vector<ColorKey> keys;
    glm::vec4 Evaluate(float t) const;
};

struct ParticleBurst {
    float time = 0.0f; // seconds into each cycle
    int count = 0;
};

// Everything that decides how an emitter looks and moves. Ranges draw uniformly per particle.
struct ParticleSettings {
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 1000;

    glm::vec2 startLifetime{1.0f, 1.0f};
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{1.0f, 1.0f};
    glm::vec4 startColorA{1.0f};
    glm::vec4 startColorB{1.0f};      // each particle picks between A and B
    float gravityModifier = 0.0f;     // multiples of 9.81 units/s^2 downward in the world
    float drag = 0.0f;                // fraction of velocity lost per second
    glm::vec3 constantVelocity{0.0f}; // added to the emission velocity, in the emitter's frame
    float wobble = 0.0f;              // sideways sway amplitude (units/s), for sparkles and fish

    float rateOverTime = 10.0f; // particles per second while playing
    std::vector<ParticleBurst> bursts;

    SimulationSpace space = SimulationSpace::Local;
    EmitterShape shape = EmitterShape::Cone;
    float shapeRadius = 1.0f;
    float coneAngle = 25.0f; // degrees around the emitter's forward (+z)
    glm::vec3 boxSize{1.0f};

    ColorGradient colorOverLifetime;
    float endSizeFactor = 1.0f; // size at death relative to birth, linear over life

    ParticleSprite sprite = ParticleSprite::SoftDot;
    BlendMode blend = BlendMode::Additive;
};

} // namespace engine
