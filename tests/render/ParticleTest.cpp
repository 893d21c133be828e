/*
 * Checks the particle simulation by stepping it in fixed time steps with no renderer, then runs
 * the preset looks through it. A test builds settings, starts emission with Play or adds particles
 * directly with Emit, advances time, and reads the live particles or the gathered billboards. The
 * emitter's matrix is passed in at each step and again when gathering, so a test can move or turn
 * the emitter between calls.
 */
#include "engine/render/particles/ParticlePresets.h"
#include "engine/render/particles/ParticleSimulation.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

const glm::mat4 kIdentity(1.0f);

ParticleSettings Steady(float rate, float lifetime) {
    // Equal lower and upper limits take the chance out of lifetime and speed. With zero speed and
    // a point shape, particles stay where they are born unless a test adds a force.
    ParticleSettings s;
    s.rateOverTime = rate;
    s.startLifetime = {lifetime, lifetime};
    s.startSpeed = {0.0f, 0.0f};
    s.shape = EmitterShape::Point;
    return s;
}

void Advance(ParticleSimulation& sim, float seconds, float step = 0.01f,
         const glm::mat4& at = kIdentity) {
    // Adding a half rounds to the nearest count. Plain truncation could lose a step when the float
    // division lands just under a whole number.
    int steps = static_cast<int>(seconds / step + 0.5f);
    for (int i = 0; i < steps; ++i)
        sim.Step(step, at);
}

} // namespace

TEST(ParticleSimulation, EmitsAtItsRateAndKeepsEachParticleForItsLifetime) {
    ParticleSimulation sim(Steady(20.0f, 1.0f));
    sim.Play();
    Advance(sim, 0.5f);
    EXPECT_NEAR(static_cast<double>(sim.aliveCount()), 10.0, 1.0);
    // The total of 2.5 seconds is well past the one-second lifetime, so births and deaths balance
    // at 20 * 1 = 20.
    Advance(sim, 2.0f);
    // Steady state: a second's worth of particles, give or take the one being born.
    EXPECT_NEAR(static_cast<double>(sim.aliveCount()), 20.0, 1.0);
    for (const auto& p : sim.particles())
        EXPECT_LT(p.age, p.lifetime);
}

TEST(ParticleSimulation, StopEndsEmissionButLetsParticlesLiveOut) {
    ParticleSimulation sim(Steady(10.0f, 1.0f));
    sim.Play();
    Advance(sim, 1.0f);
    sim.Stop();
    EXPECT_FALSE(sim.IsPlaying());
    std::size_t before = sim.aliveCount();
    Advance(sim, 0.5f);
    EXPECT_GT(sim.aliveCount(), 0u);
    // Half a second after Stop the older half has reached its one-second lifetime. After 0.6 more,
    // even the last one born is past it.
    EXPECT_LT(sim.aliveCount(), before);
    Advance(sim, 0.6f);
    EXPECT_EQ(sim.aliveCount(), 0u);
}

TEST(ParticleSimulation, ClearRemovesLiveParticlesAndKeepsPlaying) {
    ParticleSimulation sim(Steady(10.0f, 5.0f));
    sim.Play();
    Advance(sim, 1.0f);
    sim.Clear();
    EXPECT_EQ(sim.aliveCount(), 0u);
    EXPECT_TRUE(sim.IsPlaying());
    Advance(sim, 0.5f);
    // Ten a second for half a second gives five. The lifetime of five seconds rules out deaths in
    // between.
    EXPECT_NEAR(static_cast<double>(sim.aliveCount()), 5.0, 1.0);
}

TEST(ParticleSimulation, NothingIsEmittedBeforePlay) {
    ParticleSimulation sim(Steady(10.0f, 1.0f));
    Advance(sim, 1.0f);
    EXPECT_EQ(sim.aliveCount(), 0u);
    EXPECT_FALSE(sim.IsPlaying());
}

TEST(ParticleSimulation, MaxParticlesCapsTheCount) {
    ParticleSettings s = Steady(1000.0f, 10.0f);
    // One second at this rate would give 1000 particles, and none dies within it, so the cap alone
    // sets the count.
    s.maxParticles = 25;
    ParticleSimulation sim(s);
    sim.Play();
    Advance(sim, 1.0f);
    EXPECT_EQ(sim.aliveCount(), 25u);
}

TEST(ParticleSimulation, BurstsFireOncePerCycleAndOneShotRunsEnd) {
    ParticleSettings s = Steady(0.0f, 0.45f);
    // The later burst is listed first, so the outcome must not depend on the list being in time
    // order.
    s.bursts = {{0.5f, 3}, {0.0f, 4}};
    s.duration = 1.0f;
    s.looping = false;
    ParticleSimulation sim(s);
    sim.Play();
    // A single step is enough to fire the burst at time 0.
    sim.Step(0.01f, kIdentity);
    EXPECT_EQ(sim.aliveCount(), 4u);
    // The run is now at about 0.56 seconds. The four from time 0 lived 0.45 and are gone; the
    // three from 0.5 are still young.
    Advance(sim, 0.55f);
    EXPECT_EQ(sim.aliveCount(), 3u) << "the first burst has died, the second has fired";
    // Time passes the duration of 1.0, and without looping the run ends by itself, with no call to
    // Stop.
    Advance(sim, 0.5f);
    EXPECT_FALSE(sim.IsPlaying());
    Advance(sim, 1.0f);
    EXPECT_EQ(sim.aliveCount(), 0u);
}

TEST(ParticleSimulation, LoopingRunsRepeatTheirBursts) {
    ParticleSettings s = Steady(0.0f, 0.2f);
    s.bursts = {{0.1f, 2}};
    s.duration = 1.0f;
    ParticleSimulation sim(s);
    sim.Play();
    int seen = 0;
    std::size_t last = 0;
    for (int i = 0; i < 300; ++i) {
        sim.Step(0.01f, kIdentity);
        // A burst lives 0.2 seconds and the next comes a second later, so the count falls to zero
        // in between and each rise is new births. Three seconds hold bursts near 0.1, 1.1 and 2.1,
        // two particles each.
        if (sim.aliveCount() > last)
            seen += static_cast<int>(sim.aliveCount() - last);
        last = sim.aliveCount();
    }
    EXPECT_EQ(seen, 6) << "three cycles of two";
}

TEST(ParticleSimulation, GravityPullsDownInTheWorldWhateverTheEmitterTurn) {
    ParticleSettings s = Steady(0.0f, 10.0f);
    s.gravityModifier = 1.0f;
    ParticleSimulation sim(s);
    // Half a turn about x points the emitter's own y axis down. Gravity applied in the emitter's
    // space would lift the particle in the world and flip the sign of the result.
    glm::mat4 upsideDown = glm::rotate(kIdentity, glm::radians(180.0f), glm::vec3(1, 0, 0));
    // Emit works without Play, and later steps still age and move the particle.
    sim.Emit(1, upsideDown);
    Advance(sim, 1.0f, 0.01f, upsideDown);
    std::vector<ParticleBillboard> out;
    sim.GatherBillboards(upsideDown, out);
    ASSERT_EQ(out.size(), 1u);
    // Falling from rest for one second gives 0.5 * 9.81 = 4.905 down; the tolerance covers the
    // error of moving in steps.
    EXPECT_NEAR(out[0].position.y, -0.5f * 9.81f, 0.1f);
}

TEST(ParticleSimulation, LocalParticlesFollowTheEmitterWorldOnesStayBehind) {
    for (auto space : {SimulationSpace::Local, SimulationSpace::World}) {
        ParticleSettings s = Steady(0.0f, 10.0f);
        s.space = space;
        ParticleSimulation sim(s);
        sim.Emit(1, kIdentity);
        // The emitter moves after the particle is born at the origin, so the two spaces give
        // different answers: 5 when the particle is carried along, 0 when it is not.
        glm::mat4 moved = glm::translate(kIdentity, glm::vec3(5, 0, 0));
        sim.Step(0.1f, moved);
        std::vector<ParticleBillboard> out;
        sim.GatherBillboards(moved, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_FLOAT_EQ(out[0].position.x, space == SimulationSpace::Local ? 5.0f : 0.0f);
    }
}

TEST(ParticleSimulation, ColourAndSizeFollowTheParticleLife) {
    ParticleSettings s = Steady(0.0f, 1.0f);
    s.startSize = {2.0f, 2.0f};
    s.endSizeFactor = 0.5f;
    s.colorOverLifetime = {{{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0, 0, 0}}}};
    ParticleSimulation sim(s);
    sim.Emit(1, kIdentity);
    Advance(sim, 0.5f);
    std::vector<ParticleBillboard> out;
    sim.GatherBillboards(kIdentity, out);
    ASSERT_EQ(out.size(), 1u);
    // At half its life the size factor is midway between 1 and 0.5, and 2.0 * 0.75 = 1.5. Green
    // and alpha are likewise halfway from 1 to 0.
    EXPECT_NEAR(out[0].size, 1.5f, 0.02f);
    EXPECT_NEAR(out[0].color.g, 0.5f, 0.02f);
    EXPECT_NEAR(out[0].color.a, 0.5f, 0.02f);
}

TEST(ParticlePresets, EveryLookEmitsVisibleParticlesWithinItsCap) {
    using Preset = ParticleSettings (*)();
    // Failure messages print the position in this array, so its order tells which look failed.
    const Preset presets[] = {ParticlePresets::Fire,      ParticlePresets::Smoke,
                              ParticlePresets::TorchFlame, ParticlePresets::FairySparkles,
                              ParticlePresets::Fish,      ParticlePresets::Seahorses,
                              ParticlePresets::Hearts,    ParticlePresets::DragonFireBreath,
                              ParticlePresets::FlightTrail, ParticlePresets::Rain};
    for (std::size_t i = 0; i < std::size(presets); ++i) {
        ParticleSimulation sim(presets[i]());
        sim.Play();
        Advance(sim, 3.0f, 0.02f);
        sim.Emit(1, kIdentity); // one-shot looks have ended by now; make one more
        EXPECT_GT(sim.aliveCount(), 0u) << i;
        // The extra Emit comes before this check, so a look already at its cap must not go over
        // it.
        EXPECT_LE(static_cast<int>(sim.aliveCount()), sim.settings().maxParticles) << i;
        std::vector<ParticleBillboard> out;
        sim.GatherBillboards(kIdentity, out);
        for (const auto& b : out) {
            EXPECT_GT(b.size, 0.0f) << i;
            EXPECT_TRUE(std::isfinite(b.position.x) && std::isfinite(b.position.y)) << i;
        }
    }
}

TEST(ParticlePresets, RainFallsAndFireRises) {
    ParticleSimulation rain(ParticlePresets::Rain());
    ParticleSimulation fire(ParticlePresets::Fire());
    rain.Play();
    fire.Play();
    Advance(rain, 0.5f);
    Advance(fire, 0.3f);
    for (const auto& p : rain.particles())
        EXPECT_LT(p.velocity.y, 0.0f);
    // Rain is checked particle by particle, but for fire only the sum of the vertical speeds
    // counts, so single flames may sink.
    float rise = 0.0f;
    for (const auto& p : fire.particles())
        rise += p.velocity.y;
    EXPECT_GT(rise, 0.0f);
}
