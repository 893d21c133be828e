/*
 * Moves a pool of particles on the CPU and turns them into billboards for drawing. Step ages and
 * moves the live particles first and then, while emitting, adds those that bursts and the steady
 * rate call for, so a new particle stays at its birth point until the next step. Particles are
 * made in the emitter's frame; a world-space one is converted at birth, a local one only when
 * billboards are gathered. Play resets the clock, carry and burst index that the emission step
 * advances.
 */
#include "engine/render/particles/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keys must be in ascending time, as the first key at or after t ends the segment. Outside the
// keys the nearest end colour holds. With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25. Two keys at
// one time make a hard colour step.
glm::vec4 ColorGradient::Evaluate(float t) const {
    if (keys.empty())
        return glm::vec4(1.0f);
    if (t <= keys.front().time)
        return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return glm::mix(keys[i - 1].color, keys[i].color, f);
        }
    }
    return keys.back().color;
}

ParticleSimulation::ParticleSimulation(ParticleSettings settings, std::uint32_t seed)
    : settings_(std::move(settings)), random_(seed) {}

void ParticleSimulation::Play() {
    // A second Play during a run must not restart the cycle or fire its bursts again.
    if (emitting_)
        return;
    emitting_ = true;
    std::sort(settings_.bursts.begin(), settings_.bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleSimulation::Stop() {
    emitting_ = false;
}

void ParticleSimulation::Clear() {
    particles_.clear();
}

bool ParticleSimulation::IsPlaying() const {
    return emitting_;
}

void ParticleSimulation::Step(float deltaTime, const glm::mat4& emitterToWorld) {
    if (deltaTime <= 0.0f)
        return;
    Age(deltaTime, emitterToWorld);
    if (emitting_)
        EmitDue(deltaTime, emitterToWorld);
}

// A zero or negative count emits nothing, and maxParticles still applies.
void ParticleSimulation::Emit(int count, const glm::mat4& emitterToWorld) {
    for (int i = 0; i < count; ++i)
        EmitOne(emitterToWorld);
}

void ParticleSimulation::Age(float deltaTime, const glm::mat4& emitterToWorld) {
    glm::vec3 gravity(0.0f, -9.81f * settings_.gravityModifier, 0.0f);
    // Local velocities are turned by the emitter's matrix when drawn, so gravity is put through
    // the inverse first to end up pointing down in the world. The matrix must be invertible.
    if (settings_.space == SimulationSpace::Local)
        gravity = glm::inverse(glm::mat3(emitterToWorld)) * gravity;
    // Drag 0.5 over a 0.1 s step keeps 0.95 of the velocity. The floor at zero stops a long step
    // from reversing it.
    float keep = std::max(0.0f, 1.0f - settings_.drag * deltaTime);
    for (auto& p : particles_) {
        p.age += deltaTime;
        p.velocity = p.velocity * keep + gravity * deltaTime;
        glm::vec3 sway(0.0f);
        if (settings_.wobble > 0.0f) {
            float w = p.age * 3.0f + p.phase;
            sway = glm::vec3(std::sin(w), std::cos(w * 1.3f), std::cos(w)) * settings_.wobble;
        }
        // Sway moves the position without entering the velocity, so it neither builds up nor
        // suffers drag.
        p.position += (p.velocity + sway) * deltaTime;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSimulation::EmitDue(float deltaTime, const glm::mat4& emitterToWorld) {
    cycleTime_ += deltaTime;
    auto& bursts = settings_.bursts;
    // Bursts are kept in time order (Play sorts them), so one index walks each cycle.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_)
        Emit(bursts[nextBurst_++].count, emitterToWorld);
    // The fraction left over carries to the next step, or low rates would never emit: 10 per
    // second at 0.016 s adds 0.16 a step, so the seventh step reaches 1.12, emits one and keeps
    // 0.12.
    emitCarry_ += settings_.rateOverTime * deltaTime;
    int due = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(due);
    Emit(due, emitterToWorld);
    if (cycleTime_ >= settings_.duration) {
        if (settings_.looping) {
            // Keeping the overshoot holds the rhythm steady: with a duration of 5, a clock of 5.02
            // restarts at 0.02.
            cycleTime_ = std::fmod(cycleTime_, settings_.duration);
            nextBurst_ = 0;
        } else {
            emitting_ = false;
        }
    }
}

void ParticleSimulation::EmitOne(const glm::mat4& emitterToWorld) {
    // Particles over the cap are dropped, not postponed, since the carry has already been reduced
    // for them.
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles)
        return;
    Particle p;
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    p.position = ShapePoint(direction);
    p.velocity = direction * Range(settings_.startSpeed) + settings_.constantVelocity;
    // The floor keeps the division by lifetime in GatherBillboards away from zero.
    p.lifetime = std::max(0.001f, Range(settings_.startLifetime));
    p.startSize = Range(settings_.startSize);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    p.startColor = glm::mix(settings_.startColorA, settings_.startColorB, unit(random_));
    p.phase = unit(random_) * 6.2831853f;
    if (settings_.space == SimulationSpace::World) {
        p.position = glm::vec3(emitterToWorld * glm::vec4(p.position, 1.0f));
        // The 3x3 part leaves out translation, so the emitter's rotation and scale affect the
        // velocity but its position does not.
        p.velocity = glm::mat3(emitterToWorld) * p.velocity;
    }
    particles_.push_back(p);
}

glm::vec3 ParticleSimulation::ShapePoint(glm::vec3& direction) {
    std::uniform_real_distribution<float> signedUnit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    switch (settings_.shape) {
    case EmitterShape::Point:
        direction = glm::vec3(0.0f, 0.0f, 1.0f);
        return glm::vec3(0.0f);
    case EmitterShape::Sphere: {
        glm::vec3 d(signedUnit(random_), signedUnit(random_), signedUnit(random_));
        float length = glm::length(d);
        // A vector too short to normalise falls back to straight up.
        direction = length > 1e-4f ? d / length : glm::vec3(0.0f, 1.0f, 0.0f);
        // The cube root spreads points evenly through the volume: a draw of 0.125 lands at half
        // the radius, which encloses an eighth of the sphere.
        return direction * settings_.shapeRadius * std::cbrt(unit(random_));
    }
    case EmitterShape::Cone: {
        float angle = glm::radians(settings_.coneAngle) * std::sqrt(unit(random_));
        float around = unit(random_) * 6.2831853f;
        direction = glm::vec3(std::sin(angle) * std::cos(around),
                              std::sin(angle) * std::sin(around), std::cos(angle));
        // The start point shares its angle with the direction, so particles lean outward from the
        // axis. The square root keeps the disc from crowding at its centre.
        float r = settings_.shapeRadius * std::sqrt(unit(random_));
        return glm::vec3(std::cos(around) * r, std::sin(around) * r, 0.0f);
    }
    case EmitterShape::Box:
        direction = glm::vec3(0.0f, 0.0f, 1.0f);
        return glm::vec3(signedUnit(random_), signedUnit(random_), signedUnit(random_)) * 0.5f *
               settings_.boxSize;
    }
    return glm::vec3(0.0f);
}

float ParticleSimulation::Range(glm::vec2 range) {
    // The distribution needs its lower bound first, so an equal or reversed range gives x and uses
    // up no random number.
    if (range.y <= range.x)
        return range.x;
    std::uniform_real_distribution<float> pick(range.x, range.y);
    return pick(random_);
}

// Appends to out without clearing it, so several emitters can share one list.
void ParticleSimulation::GatherBillboards(const glm::mat4& emitterToWorld,
                                          std::vector<ParticleBillboard>& out) const {
    bool local = settings_.space == SimulationSpace::Local;
    for (const auto& p : particles_) {
        float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        ParticleBillboard b;
        b.position = local ? glm::vec3(emitterToWorld * glm::vec4(p.position, 1.0f)) : p.position;
        b.size = p.startSize * glm::mix(1.0f, settings_.endSizeFactor, life);
        b.color = p.startColor * settings_.colorOverLifetime.Evaluate(life);
        out.push_back(b);
    }
}

} // namespace engine
