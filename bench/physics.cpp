// Chunk collider rebuilds, ray casts over a field of chunks, and character moves on terrain.
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"
#include "physics/VoxelSoup.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

namespace {

using engine::physics::Body;
using engine::physics::CharacterMotor;
using engine::physics::CharacterShape;
using engine::physics::PhysicsWorld;
using engine::physics::Pose;
using physics_test::Soup;

constexpr int kChunkSize = 10;
constexpr int kChunkHeight = 70;

// Rolling ground with pockets of air below it, in world cells.
bool TerrainSolid(glm::ivec3 c) {
    const float x = static_cast<float>(c.x), z = static_cast<float>(c.z);
    const float height =
        12.0f + 3.0f * std::sin(x * 0.15f) * std::cos(z * 0.13f) + std::sin((x + z) * 0.4f);
    if (c.y < 0 || static_cast<float>(c.y) > height)
        return false;
    if (static_cast<float>(c.y) > height - 1.0f)
        return true; // the walkable top stays whole
    const std::uint32_t hash =
        static_cast<std::uint32_t>(c.x * 73856093 ^ c.y * 19349663 ^ c.z * 83492791);
    return c.y < 2 || hash % 2 != 0;
}

// One chunk's collider soup in chunk-local coordinates, with faces towards air only; cells
// of neighbouring chunks count as they are in the world.
Soup ChunkSoup(glm::ivec3 origin) {
    return physics_test::BuildSoup(
        {0, 0, 0}, {kChunkSize - 1, kChunkHeight - 1, kChunkSize - 1},
        [origin](glm::ivec3 local) { return TerrainSolid(origin + local); });
}

float SurfaceHeight(float x, float z) {
    for (int y = kChunkHeight - 1; y >= 0; --y)
        if (TerrainSolid({static_cast<int>(std::lround(x)), y, static_cast<int>(std::lround(z))}))
            return static_cast<float>(y) + 0.5f;
    return 0.0f;
}

void BM_ChunkColliderRebuild(benchmark::State& state) {
    const Soup soup = ChunkSoup({0, 0, 0});
    PhysicsWorld world;
    Body* chunk = world.AddMesh(soup.vertices, soup.indices);
    for (auto _ : state)
        world.SetMesh(chunk, soup.vertices, soup.indices);
    state.counters["quads"] = soup.quads();
}
BENCHMARK(BM_ChunkColliderRebuild)->Unit(benchmark::kMicrosecond);

// A rebuild that a ray reaches at once (the edited chunk under the cross-hair): the mesh is
// kept, then its cells are sorted for the ray.
void BM_ChunkColliderRebuildAndFirstRay(benchmark::State& state) {
    const Soup soup = ChunkSoup({0, 0, 0});
    PhysicsWorld world;
    Body* chunk = world.AddMesh(soup.vertices, soup.indices);
    std::int64_t hits = 0;
    for (auto _ : state) {
        world.SetMesh(chunk, soup.vertices, soup.indices);
        hits += world.Raycast({5.0f, 40.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, 60.0f).has_value();
    }
    state.counters["quads"] = soup.quads();
    state.counters["hit share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ChunkColliderRebuildAndFirstRay)->Unit(benchmark::kMicrosecond);

// A new chunk collider arriving among the streamed field (and leaving again): added straight
// into the broadphase, or added, taken out and put back, as a collider that disabled its fresh
// body until its component was enabled used to. Every removal scans the whole pair cache.
void ChunkColliderArrives(benchmark::State& state, bool churned) {
    PhysicsWorld world;
    std::vector<Soup> soups;
    for (int x = -7; x <= 7; ++x)
        for (int z = -7; z <= 7; ++z) {
            soups.push_back(ChunkSoup({x * kChunkSize, 0, z * kChunkSize}));
            world.AddMesh(soups.back().vertices, soups.back().indices,
                          Pose{{static_cast<float>(x * kChunkSize), 0.0f,
                                static_cast<float>(z * kChunkSize)}});
        }
    const Soup arriving = ChunkSoup({8 * kChunkSize, 0, 0});
    const Pose at{{8.0f * kChunkSize, 0.0f, 0.0f}};
    for (auto _ : state) {
        Body* body = world.AddMesh({}, {}, at, churned);
        if (churned)
            world.SetEnabled(body, false);
        world.SetEnabled(body, true);
        world.SetMesh(body, arriving.vertices, arriving.indices);
        world.Remove(body);
    }
    state.counters["field_chunks"] = static_cast<double>(soups.size());
    state.counters["insertions_per_arrival"] =
        static_cast<double>(world.Insertions() - soups.size()) /
        static_cast<double>(state.iterations());
}
void BM_ChunkColliderArrivesOnce(benchmark::State& state) {
    ChunkColliderArrives(state, false);
}
BENCHMARK(BM_ChunkColliderArrivesOnce)->Unit(benchmark::kMicrosecond);
void BM_ChunkColliderArrivesChurned(benchmark::State& state) {
    ChunkColliderArrives(state, true);
}
BENCHMARK(BM_ChunkColliderArrivesChurned)->Unit(benchmark::kMicrosecond);

// The same soup through Bullet's own mesh interface and BVH, without vertex welding.
void BM_BulletBvhBuild(benchmark::State& state) {
    const Soup soup = ChunkSoup({0, 0, 0});
    std::vector<btScalar> vertices;
    for (const glm::vec3& v : soup.vertices)
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
    std::vector<int> indices(soup.indices.begin(), soup.indices.end());
    for (auto _ : state) {
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(indices.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(soup.vertices.size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        mesh.m_vertexStride = 3 * sizeof(btScalar);
        btTriangleIndexVertexArray array;
        array.addIndexedMesh(mesh, PHY_INTEGER);
        auto shape = std::make_unique<btBvhTriangleMeshShape>(&array, true, true);
        benchmark::DoNotOptimize(shape.get());
    }
    state.counters["quads"] = soup.quads();
}
BENCHMARK(BM_BulletBvhBuild)->Unit(benchmark::kMicrosecond);

// 10 x 10 chunks, 100 x 100 units.
struct Field {
    Field() {
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                const glm::ivec3 origin(i * kChunkSize, 0, j * kChunkSize);
                const Soup soup = ChunkSoup(origin);
                quads += soup.quads();
                world.AddMesh(soup.vertices, soup.indices, Pose{glm::vec3(origin)});
            }
    }
    PhysicsWorld world;
    int quads = 0;
};

// Deterministic rays: from eye height above the ground, in every direction with a downward
// lean, as targeting rays are.
struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

std::vector<Ray> TargetingRays(int count) {
    std::vector<Ray> rays;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        const float x = 5.0f + next() * 90.0f, z = 5.0f + next() * 90.0f;
        const glm::vec3 origin(x, SurfaceHeight(x, z) + 1.6f, z);
        const float yaw = next() * 6.2831853f, pitch = -0.1f - next() * 1.3f;
        rays.push_back(
            {origin,
             {std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch)}});
    }
    return rays;
}

void RaysAgainstField(benchmark::State& state, float length) {
    static Field field;
    const std::vector<Ray> rays = TargetingRays(10000);
    std::int64_t hits = 0;
    for (auto _ : state)
        for (const Ray& ray : rays)
            hits += field.world.Raycast(ray.origin, ray.direction, length).has_value();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rays.size()));
    state.counters["hit share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations() * rays.size());
    state.counters["ns per ray"] =
        benchmark::Counter(static_cast<double>(state.iterations() * rays.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["field quads"] = field.quads;
}

void BM_Raycast8Units(benchmark::State& state) {
    RaysAgainstField(state, 8.0f);
}
BENCHMARK(BM_Raycast8Units)->Unit(benchmark::kMillisecond);
void BM_Raycast100Units(benchmark::State& state) {
    RaysAgainstField(state, 100.0f);
}
BENCHMARK(BM_Raycast100Units)->Unit(benchmark::kMillisecond);

// A walker circling over the terrain at walking speed, with gravity, a push down while
// grounded and a hop whenever it is stuck.
void BM_ControllerMove(benchmark::State& state) {
    static Field field;
    CharacterShape shape;
    shape.radius = 0.4f;
    shape.height = 2.0f;
    const float startX = 50.0f, startZ = 50.0f;
    CharacterMotor motor(field.world, shape,
                         {startX, SurfaceHeight(startX, startZ) + 1.1f, startZ});
    float vertical = 0.0f, heading = 0.0f;
    constexpr float dt = 0.02f;
    std::int64_t moves = 0, grounded = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            heading += 0.01f;
            const glm::vec3 walk(std::cos(heading) * 5.0f, 0.0f, std::sin(heading) * 5.0f);
            const bool stuck =
                glm::length(glm::vec2(motor.velocity().x, motor.velocity().z)) < 1.0f;
            if (motor.isGrounded())
                vertical = stuck ? 7.0f : -10.0f;
            else
                vertical -= 9.81f * 2.0f * dt;
            motor.Move((walk + glm::vec3(0.0f, vertical, 0.0f)) * dt, dt);
            grounded += motor.isGrounded();
            ++moves;
        }
    }
    state.counters["us per move"] = benchmark::Counter(
        static_cast<double>(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["grounded share"] = static_cast<double>(grounded) / static_cast<double>(moves);
}
BENCHMARK(BM_ControllerMove)->Unit(benchmark::kMillisecond);

} // namespace
