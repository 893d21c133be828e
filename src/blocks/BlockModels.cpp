/*
 * Builds small coloured meshes by collecting quads in a scratch list and turning the list into an
 * engine mesh at the end. The larger shapes are made of boxes or two-sided quads, and both go
 * through the same quad routine, which fixes the winding and the index pattern. Each call returns
 * a new mesh, so callers that want to share one must keep it.
 */
#include "blocks/BlockModels.h"

#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <numbers>
#include <vector>

namespace BlockModels {

namespace {

struct Lists {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> triangles;
    std::vector<glm::vec4> colors;

    // Corners clockwise seen from the front.
    void Quad(const std::array<glm::vec3, 4>& corners, const glm::vec4& color) {
        // Taken before the corners are added, so it is the index of the first new one: a second
        // quad starts at 4 and adds 4, 5, 6 and 4, 6, 7.
        auto n = static_cast<std::int32_t>(vertices.size());
        vertices.insert(vertices.end(), corners.begin(), corners.end());
        colors.insert(colors.end(), 4, color);
        triangles.insert(triangles.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
    }

    void TwoSidedQuad(const std::array<glm::vec3, 4>& corners, const glm::vec4& color) {
        Quad(corners, color);
        // Reversing the corner order flips the winding. The back gets its own four vertices, so
        // the two sides can have opposite normals.
        Quad({corners[3], corners[2], corners[1], corners[0]}, color);
    }

    // An axis-aligned box from its minimum and maximum corners, sides a shade darker than the top.
    void Box(const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& color) {
        // Only the colour is darkened; alpha stays as given.
        const glm::vec4 side(glm::vec3(color) * 0.85f, color.a);
        Quad({{{lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}}},
             color);
        Quad({{{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}},
             side);
        Quad({{{hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}}},
             side);
        Quad({{{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}},
             side);
        Quad({{{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}}},
             side);
        Quad({{{lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}}},
             side);
    }

    std::shared_ptr<engine::Mesh> Build() const {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices(vertices);
        mesh->SetTriangles(triangles);
        mesh->SetColors(colors);
        // Needs the vertices and triangles set above. Quads share no vertices, so box edges stay
        // hard instead of being smoothed.
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        return mesh;
    }
};

constexpr float kFloor = -0.5f;

} // namespace

std::shared_ptr<engine::Mesh> Dropping() {
    Lists lists;
    const glm::vec4 brown{0.45f, 0.28f, 0.12f, 1.0f}, light{0.55f, 0.35f, 0.16f, 1.0f};
    // Each tier starts at the height where the one below ends: 0.12, 0.22, 0.30, then 0.36 above
    // the floor.
    lists.Box({-0.22f, kFloor, -0.22f}, {0.22f, kFloor + 0.12f, 0.22f}, brown);
    lists.Box({-0.16f, kFloor + 0.12f, -0.16f}, {0.16f, kFloor + 0.22f, 0.16f}, light);
    lists.Box({-0.10f, kFloor + 0.22f, -0.10f}, {0.10f, kFloor + 0.30f, 0.10f}, brown);
    lists.Box({-0.04f, kFloor + 0.30f, -0.04f}, {0.05f, kFloor + 0.36f, 0.04f}, light);
    return lists.Build();
}

std::shared_ptr<engine::Mesh> Rainbow() {
    Lists lists;
    const glm::vec4 bands[] = {{0.93f, 0.20f, 0.22f, 1.0f}, {0.98f, 0.55f, 0.15f, 1.0f},
                               {0.98f, 0.88f, 0.22f, 1.0f}, {0.30f, 0.78f, 0.30f, 1.0f},
                               {0.25f, 0.50f, 0.92f, 1.0f}, {0.58f, 0.32f, 0.80f, 1.0f}};
    constexpr int kSegments = 20;
    constexpr float kOuter = 0.48f, kBand = 0.045f;
    for (int band = 0; band < 6; ++band) {
        // Each band starts where the previous one ends: the first runs from radius 0.48 to 0.435,
        // the sixth from 0.255 to 0.21.
        float outer = kOuter - kBand * static_cast<float>(band), inner = outer - kBand;
        for (int s = 0; s < kSegments; ++s) {
            float a0 = std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            // The end angle is computed like the next segment's start, so neighbouring segments
            // meet without a gap; each covers 9 degrees.
            float a1 = std::numbers::pi_v<float> * static_cast<float>(s + 1) / kSegments;
            auto at = [](float radius, float angle) {
                return glm::vec3(radius * std::cos(angle), kFloor + radius * std::sin(angle), 0.0f);
            };
            lists.TwoSidedQuad({at(inner, a0), at(outer, a0), at(outer, a1), at(inner, a1)},
                               bands[band]);
        }
    }
    return lists.Build();
}

} // namespace BlockModels
