#include "generation/CloudMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace CloudMesh {
namespace {

struct Cell {
    float height = 0.0f; // 0: no cloud
    float alpha = 0.0f;
};

// The cells of the puffs' union on a grid centred on the cloud's origin, with a free border.
class CellGrid {
public:
    CellGrid(const std::vector<Puff>& puffs) {
        glm::vec2 reach(0.0f);
        for (const Puff& puff : puffs)
            reach = glm::max(reach, glm::abs(puff.centre) + puff.radius);
        half_ = glm::ivec2(glm::ceil(reach / cellSize)) + 1;
        size_ = half_ * 2;
        cells_.resize(static_cast<std::size_t>(size_.x * size_.y));
        for (int i = 0; i < size_.x; ++i)
            for (int j = 0; j < size_.y; ++j)
                if (Inside(puffs, Centre(i, j)))
                    At(i, j).height = 1.0f;
        Shape();
    }

    glm::ivec2 size() const { return size_; }
    const Cell& at(int i, int j) const {
        static const Cell none;
        if (i < 0 || j < 0 || i >= size_.x || j >= size_.y)
            return none;
        return cells_[static_cast<std::size_t>(j * size_.x + i)];
    }
    glm::vec2 Corner(int i, int j) const {
        return glm::vec2(static_cast<float>(i - half_.x), static_cast<float>(j - half_.y)) *
               cellSize;
    }

private:
    Cell& At(int i, int j) { return cells_[static_cast<std::size_t>(j * size_.x + i)]; }
    glm::vec2 Centre(int i, int j) const { return Corner(i, j) + glm::vec2(cellSize * 0.5f); }

    static bool Inside(const std::vector<Puff>& puffs, glm::vec2 point) {
        return std::any_of(puffs.begin(), puffs.end(), [point](const Puff& puff) {
            glm::vec2 d = (point - puff.centre) / puff.radius;
            return glm::dot(d, d) <= 1.0f;
        });
    }

    // Outline cells stay thin; inner ones rise with their distance from the outline.
    void Shape() {
        std::vector<int> rings(cells_.size(), 0);
        for (int ring = 1; ring <= 3; ++ring)
            for (int i = 0; i < size_.x; ++i)
                for (int j = 0; j < size_.y; ++j) {
                    auto k = static_cast<std::size_t>(j * size_.x + i);
                    if (cells_[k].height == 0.0f || rings[k] != ring - 1)
                        continue;
                    bool enclosed = true;
                    for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        const Cell& n = at(i + di, j + dj);
                        auto kn = static_cast<std::size_t>((j + dj) * size_.x + (i + di));
                        enclosed = enclosed && n.height > 0.0f && rings[kn] >= ring - 1;
                    }
                    if (enclosed)
                        rings[k] = ring;
                }
        for (std::size_t k = 0; k < cells_.size(); ++k) {
            if (cells_[k].height == 0.0f)
                continue;
            static constexpr std::array<float, 4> heights = {2.0f, 3.0f, 4.0f, 5.0f};
            cells_[k].height = heights[static_cast<std::size_t>(rings[k])];
            cells_[k].alpha = rings[k] == 0 ? -1.0f : 1.0f; // set from the shades later
        }
    }

    glm::ivec2 half_{0}, size_{0};
    std::vector<Cell> cells_;
};

class Builder {
public:
    explicit Builder(const Shades& shades) : shades_(shades) {}

    // Clockwise as seen from outside the cloud; y runs from `low` to `high`.
    void Quad(const std::array<glm::vec3, 4>& corners, glm::vec3 lowShade, glm::vec3 highShade,
              float alpha, float low, float high) {
        const auto first = static_cast<std::int32_t>(vertices.size());
        for (const glm::vec3& corner : corners) {
            float t = high > low ? (corner.y - low) / (high - low) : 1.0f;
            vertices.push_back(corner);
            colours.emplace_back(glm::mix(lowShade, highShade, t), alpha);
        }
        for (int i : {0, 1, 2, 0, 2, 3})
            triangles.push_back(first + i);
    }

    void Column(const CellGrid& grid, int i, int j) {
        const Cell& cell = grid.at(i, j);
        const float alpha = cell.alpha < 0.0f ? shades_.edgeAlpha : shades_.coreAlpha;
        const glm::vec2 a = grid.Corner(i, j), b = a + glm::vec2(cellSize);
        // The cloud's floor sits at its origin; thin outline cells hang from mid-height.
        const float bottom = cell.alpha < 0.0f ? 0.5f : 0.0f, top = bottom + cell.height;
        Quad({{{a.x, top, a.y}, {a.x, top, b.y}, {b.x, top, b.y}, {b.x, top, a.y}}}, shades_.top,
             shades_.top, alpha, 0, 0);
        Quad({{{a.x, bottom, b.y}, {a.x, bottom, a.y}, {b.x, bottom, a.y}, {b.x, bottom, b.y}}},
             shades_.bottom, shades_.bottom, alpha, 0, 0);
        // A side shows where the neighbour is lower than this cell's top or higher than its floor.
        Side(grid.at(i, j + 1), top, bottom, alpha,
             {{{b.x, 0, b.y}, {b.x, 1, b.y}, {a.x, 1, b.y}, {a.x, 0, b.y}}});
        Side(grid.at(i + 1, j), top, bottom, alpha,
             {{{b.x, 0, a.y}, {b.x, 1, a.y}, {b.x, 1, b.y}, {b.x, 0, b.y}}});
        Side(grid.at(i, j - 1), top, bottom, alpha,
             {{{a.x, 0, a.y}, {a.x, 1, a.y}, {b.x, 1, a.y}, {b.x, 0, a.y}}});
        Side(grid.at(i - 1, j), top, bottom, alpha,
             {{{a.x, 0, b.y}, {a.x, 1, b.y}, {a.x, 1, a.y}, {a.x, 0, a.y}}});
    }

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> colours;
    std::vector<std::int32_t> triangles;

private:
    // `face` has y 0 for its low and 1 for its high corners.
    void Side(const Cell& neighbour, float top, float bottom, float alpha,
              std::array<glm::vec3, 4> face) {
        float covered = 0.0f;
        if (neighbour.height > 0.0f) {
            float nBottom = neighbour.alpha < 0.0f ? 0.5f : 0.0f;
            if (nBottom <= bottom)
                covered = std::min(top, nBottom + neighbour.height);
        }
        float low = std::max(bottom, covered);
        if (low >= top)
            return;
        for (glm::vec3& corner : face)
            corner.y = corner.y > 0.5f ? top : low;
        Quad(face, shades_.bottom * 0.5f + shades_.side * 0.5f, shades_.side, alpha, bottom, top);
    }

    Shades shades_;
};

} // namespace

std::shared_ptr<engine::Mesh> Build(const std::vector<Puff>& puffs, const Shades& shades) {
    CellGrid grid(puffs);
    Builder builder(shades);
    for (int i = 0; i < grid.size().x; ++i)
        for (int j = 0; j < grid.size().y; ++j)
            if (grid.at(i, j).height > 0.0f)
                builder.Column(grid, i, j);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(builder.vertices);
    mesh->SetColors(builder.colours);
    mesh->SetTriangles(builder.triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace CloudMesh
