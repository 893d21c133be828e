/*
 * Builds ready-made settings for particle effects and returns each by value, so a caller can
 * adjust its copy freely. Gentle upward effects start from Rising and then override fields, so its
 * call must stay first; the breath, trail and rain fill a fresh ParticleSettings themselves. A
 * field that a preset does not set keeps the default of ParticleSettings, which means a change of
 * defaults reaches these effects too. Nothing here emits or draws particles.
 */
#include "engine/render/particles/ParticlePresets.h"

namespace engine::ParticlePresets {
namespace {

// The middle key sits at 0.4 of the lifetime, so the second change is spread over a longer stretch
// than the first.
ColorGradient Fade(glm::vec4 birth, glm::vec4 middle, glm::vec4 death) {
    return {{{0.0f, birth}, {0.4f, middle}, {1.0f, death}}};
}

ParticleSettings Rising(float speed, float radius) {
    ParticleSettings s;
    s.shape = EmitterShape::Sphere;
    s.shapeRadius = radius;
    // The random start speed is kept small so that the constant upward velocity dominates.
    s.startSpeed = {0.0f, 0.2f};
    s.constantVelocity = {0.0f, speed, 0.0f};
    return s;
}

} // namespace

ParticleSettings Fire() {
    ParticleSettings s = Rising(1.6f, 0.35f);
    s.startLifetime = {0.5f, 0.9f};
    s.startSize = {0.35f, 0.6f};
    s.rateOverTime = 40.0f;
    // Rate times longest lifetime is 40 x 0.9 = 36, well below this limit. Check that product when
    // raising either value.
    s.maxParticles = 120;
    s.startColorA = {1.0f, 0.85f, 0.3f, 1.0f};
    s.startColorB = {1.0f, 0.5f, 0.1f, 1.0f};
    s.colorOverLifetime = Fade({1, 1, 1, 0.9f}, {1, 0.6f, 0.2f, 0.8f}, {0.7f, 0.1f, 0.0f, 0.0f});
    s.endSizeFactor = 0.3f;
    s.sprite = ParticleSprite::Flame;
    s.blend = BlendMode::Additive;
    return s;
}

ParticleSettings Smoke() {
    ParticleSettings s = Rising(0.9f, 0.3f);
    s.startLifetime = {2.0f, 3.0f};
    s.startSize = {0.4f, 0.7f};
    s.rateOverTime = 8.0f;
    s.maxParticles = 60;
    s.wobble = 0.25f;
    s.startColorA = {0.55f, 0.55f, 0.58f, 0.6f};
    s.startColorB = {0.75f, 0.75f, 0.78f, 0.5f};
    // Alpha starts and ends at 0, so puffs neither pop in nor vanish abruptly.
    s.colorOverLifetime = Fade({1, 1, 1, 0}, {1, 1, 1, 0.8f}, {1, 1, 1, 0});
    s.endSizeFactor = 2.5f;
    s.sprite = ParticleSprite::Puff;
    s.blend = BlendMode::Transparent;
    return s;
}

ParticleSettings TorchFlame() {
    ParticleSettings s = Rising(0.6f, 0.04f);
    s.startLifetime = {0.3f, 0.5f};
    s.startSize = {0.12f, 0.2f};
    s.rateOverTime = 30.0f;
    // Half the limit is used in steady state: 30 x 0.5 = 15.
    s.maxParticles = 30;
    s.startColorA = {1.0f, 0.9f, 0.4f, 1.0f};
    s.startColorB = {1.0f, 0.6f, 0.15f, 1.0f};
    s.colorOverLifetime = Fade({1, 1, 1, 1}, {1, 0.7f, 0.3f, 0.9f}, {0.8f, 0.2f, 0, 0});
    s.endSizeFactor = 0.4f;
    s.sprite = ParticleSprite::Flame;
    return s;
}

ParticleSettings FairySparkles() {
    ParticleSettings s = Rising(0.25f, 0.5f);
    s.startLifetime = {1.5f, 2.5f};
    s.startSize = {0.06f, 0.12f};
    s.rateOverTime = 12.0f;
    // 12 x 2.5 = 30 sparkles at most in steady state, which leaves a margin of 10.
    s.maxParticles = 40;
    s.wobble = 0.4f;
    s.startColorA = {1.0f, 0.95f, 0.5f, 1.0f};
    s.startColorB = {1.0f, 0.6f, 1.0f, 1.0f};
    s.colorOverLifetime = Fade({1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 0});
    s.sprite = ParticleSprite::Spark;
    return s;
}

namespace {
// Shared by Fish and Seahorses, which differ only in sprite and in the two start colours.
ParticleSettings Swimmers(ParticleSprite sprite, glm::vec4 a, glm::vec4 b) {
    ParticleSettings s = Rising(0.1f, 0.6f);
    s.startLifetime = {3.0f, 5.0f};
    s.startSize = {0.2f, 0.3f};
    s.rateOverTime = 1.2f;
    // Rate times longest lifetime is 1.2 x 5 = 6, exactly this limit, so raising the rate or
    // lifetime calls for a higher one.
    s.maxParticles = 6;
    s.wobble = 0.5f;
    s.startColorA = a;
    s.startColorB = b;
    // Four keys hold full opacity from 0.15 to 0.85 of the lifetime, which Fade cannot do with its
    // single middle key. For lifetimes of 3 to 5 the fade at each end lasts 0.45 to 0.75.
    s.colorOverLifetime = {
        {{0.0f, {1, 1, 1, 0}}, {0.15f, {1, 1, 1, 1}}, {0.85f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}}};
    s.sprite = sprite;
    s.blend = BlendMode::Transparent;
    return s;
}
} // namespace

ParticleSettings Fish() {
    return Swimmers(ParticleSprite::Fish, {1.0f, 0.6f, 0.2f, 1}, {1.0f, 0.9f, 0.3f, 1});
}

ParticleSettings Seahorses() {
    return Swimmers(ParticleSprite::Seahorse, {1.0f, 0.5f, 0.7f, 1}, {0.9f, 0.7f, 1.0f, 1});
}

ParticleSettings Hearts() {
    ParticleSettings s = Rising(0.8f, 0.4f);
    // A one-shot effect: the continuous rate is zero, so the hearts come from the single burst of
    // 12 at time 0.
    s.looping = false;
    s.duration = 1.0f;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, 12}};
    s.startLifetime = {1.2f, 1.8f};
    s.startSize = {0.25f, 0.4f};
    // Replaces the slower start speed that Rising set, so this line must come after that call.
    s.startSpeed = {0.5f, 1.0f};
    s.maxParticles = 24;
    s.startColorA = {1.0f, 0.3f, 0.45f, 1.0f};
    s.startColorB = {1.0f, 0.55f, 0.7f, 1.0f};
    s.colorOverLifetime = Fade({1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0});
    s.sprite = ParticleSprite::Heart;
    s.blend = BlendMode::Transparent;
    return s;
}

ParticleSettings DragonFireBreath() {
    // Does not use Rising, since the flame must follow the cone and not drift upwards.
    ParticleSettings s;
    s.shape = EmitterShape::Cone;
    s.coneAngle = 12.0f;
    s.shapeRadius = 0.15f;
    s.startSpeed = {8.0f, 11.0f};
    s.startLifetime = {0.5f, 0.8f};
    s.startSize = {0.3f, 0.5f};
    s.rateOverTime = 80.0f;
    s.maxParticles = 120;
    s.drag = 0.8f;
    s.startColorA = {1.0f, 0.9f, 0.4f, 1.0f};
    s.startColorB = {1.0f, 0.45f, 0.1f, 1.0f};
    s.colorOverLifetime = Fade({1, 1, 1, 1}, {1, 0.6f, 0.2f, 0.9f}, {0.5f, 0.1f, 0.0f, 0.0f});
    s.endSizeFactor = 3.0f;
    s.sprite = ParticleSprite::Flame;
    return s;
}

ParticleSettings FlightTrail() {
    ParticleSettings s;
    s.shape = EmitterShape::Sphere;
    s.shapeRadius = 0.3f;
    s.startSpeed = {0.0f, 0.3f};
    s.startLifetime = {0.8f, 1.2f};
    s.startSize = {0.15f, 0.3f};
    s.rateOverTime = 30.0f;
    s.maxParticles = 60;
    // World space is set only here and in Rain; the other presets keep the default.
    s.space = SimulationSpace::World;
    s.startColorA = {0.7f, 0.9f, 1.0f, 0.9f};
    s.startColorB = {1.0f, 1.0f, 1.0f, 0.9f};
    s.colorOverLifetime = Fade({1, 1, 1, 1}, {1, 1, 1, 0.6f}, {1, 1, 1, 0});
    s.endSizeFactor = 0.2f;
    s.sprite = ParticleSprite::Spark;
    return s;
}

ParticleSettings Rain() {
    ParticleSettings s;
    s.shape = EmitterShape::Box;
    s.boxSize = {12.0f, 0.5f, 12.0f};
    s.startSpeed = {0.0f, 0.0f};
    // Start speed is zero, so the fall comes from this velocity: 14 times a lifetime of 1.8 to 2.2
    // is about 25 to 31 units. Change speed and lifetime together to keep that reach.
    s.constantVelocity = {0.0f, -14.0f, 0.0f};
    s.startLifetime = {1.8f, 2.2f};
    s.startSize = {0.12f, 0.18f};
    s.rateOverTime = 150.0f;
    // 150 x 2.2 = 330 drops in steady state stay below this limit.
    s.maxParticles = 400;
    s.space = SimulationSpace::World;
    s.startColorA = {0.6f, 0.75f, 1.0f, 0.7f};
    s.startColorB = {0.8f, 0.9f, 1.0f, 0.7f};
    s.sprite = ParticleSprite::Raindrop;
    s.blend = BlendMode::Transparent;
    return s;
}

} // namespace engine::ParticlePresets
