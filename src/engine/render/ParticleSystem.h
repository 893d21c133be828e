#pragma once

#include "engine/core/Component.h"
#include "engine/render/particles/ParticleSimulation.h"

namespace engine {

// A particle emitter on a scene object, stepped once per frame after Update (so it emits from
// where the game has just moved it).
class ParticleSystem : public Component {
public:
    explicit ParticleSystem(ParticleSettings settings = {}, std::uint32_t seed = 1);
    ~ParticleSystem() override;

    ParticleSettings& settings() { return simulation_.settings(); }
    const ParticleSimulation& simulation() const { return simulation_; }

    void Play() { simulation_.Play(); }
    void Stop() { simulation_.Stop(); }
    void Clear() { simulation_.Clear(); }
    bool isPlaying() const { return simulation_.IsPlaying(); }
    void Emit(int count);
    std::size_t particleCount() const { return simulation_.aliveCount(); }
    // Advances by seconds now; the frame loop does this by itself.
    void Simulate(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    ParticleSimulation simulation_;
};

} // namespace engine
