#pragma once

#include "engine/render/particles/ParticleSettings.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <random>
#include <vector>

namespace engine {

struct Particle {
    glm::vec3 position{0.0f}; // emitter-local or world, by the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    float phase = 0.0f; // per-particle offset for the wobble
};

// What the renderer draws for one particle: a camera-facing square.
struct ParticleBillboard {
    glm::vec3 position{0.0f}; // world
    float size = 1.0f;
    glm::vec4 color{1.0f};
};

// The CPU side of a particle emitter: emission, motion, ageing. Knows nothing of scene objects;
// the owner passes the emitter's local-to-world matrix each step.
class ParticleSimulation {
public:
    explicit ParticleSimulation(ParticleSettings settings = {}, std::uint32_t seed = 1);

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    // Starts emitting from the beginning of a cycle; live particles stay.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle; emission state is unchanged.
    void Clear();
    // Emitting: from Play until Stop, or until a run that does not loop reaches its duration.
    bool IsPlaying() const;
    bool IsEmitting() const { return emitting_; }

    void Step(float deltaTime, const glm::mat4& emitterToWorld);
    // Emits count particles at once, whether playing or not (bursts, hearts on demand).
    void Emit(int count, const glm::mat4& emitterToWorld);

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t aliveCount() const { return particles_.size(); }
    float cycleTime() const { return cycleTime_; }

    void GatherBillboards(const glm::mat4& emitterToWorld,
                          std::vector<ParticleBillboard>& out) const;

private:
    void Age(float deltaTime, const glm::mat4& emitterToWorld);
    void EmitDue(float deltaTime, const glm::mat4& emitterToWorld);
    void EmitOne(const glm::mat4& emitterToWorld);
    glm::vec3 ShapePoint(glm::vec3& direction);
    float Range(glm::vec2 range);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::mt19937 random_;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::size_t nextBurst_ = 0;
};

} // namespace engine
