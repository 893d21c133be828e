#include "generation/CloudMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>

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

// A run of cells of one key: its first cell and its size in cells.
struct Rect {
    glm::ivec2 first{0}, size{1};
};

// Greedy rectangles over the cells whose key is `key`, at most `most` cells: rows along i first,
// then as many whole rows as match.
std::vector<Rect> Rectangles(glm::ivec2 size, const std::function<int(int, int)>& keyOf, int key,
                             glm::ivec2 most) {
    std::vector<char> taken(static_cast<std::size_t>(size.x * size.y), 0);
    auto free = [&](int i, int j) {
        return i < size.x && j < size.y && !taken[static_cast<std::size_t>(j * size.x + i)] &&
               keyOf(i, j) == key;
    };
    std::vector<Rect> rects;
    for (int j = 0; j < size.y; ++j)
        for (int i = 0; i < size.x; ++i) {
            if (!free(i, j))
                continue;
            Rect rect{{i, j}, {1, 1}};
            while (rect.size.x < most.x && free(i + rect.size.x, j))
                ++rect.size.x;
            auto rowFree = [&](int row) {
                for (int k = 0; k < rect.size.x; ++k)
                    if (!free(i + k, row))
                        return false;
                return true;
            };
            while (rect.size.y < most.y && rowFree(j + rect.size.y))
                ++rect.size.y;
            for (int row = j; row < j + rect.size.y; ++row)
                for (int k = i; k < i + rect.size.x; ++k)
                    taken[static_cast<std::size_t>(row * size.x + k)] = 1;
            rects.push_back(rect);
        }
    return rects;
}

// A cell's floor and top: the cloud's floor sits at its origin; thin outline cells hang from
// mid-height.
float FloorOf(const Cell& cell) {
    return cell.alpha < 0.0f ? 0.5f : 0.0f;
}
float TopOf(const Cell& cell) {
    return FloorOf(cell) + cell.height;
}

// Heights are whole and half units: in halves, they key runs of faces alike.
int Halves(float height) {
    return static_cast<int>(std::lround(height * 2.0f));
}

// The four sides of a cell: the neighbour's offset and the face's corners, for a cell spanning
// a to b, with y 0 for its low and 1 for its high corners (clockwise from outside).
struct SideWay {
    glm::ivec2 neighbour;
    std::array<glm::vec3, 4> (*face)(glm::vec2 a, glm::vec2 b);
};
const std::array<SideWay, 4> kSides = {{
    {{0, 1},
     [](glm::vec2 a, glm::vec2 b) {
         return std::array<glm::vec3, 4>{
             {{b.x, 0, b.y}, {b.x, 1, b.y}, {a.x, 1, b.y}, {a.x, 0, b.y}}};
     }},
    {{1, 0},
     [](glm::vec2 a, glm::vec2 b) {
         return std::array<glm::vec3, 4>{
             {{b.x, 0, a.y}, {b.x, 1, a.y}, {b.x, 1, b.y}, {b.x, 0, b.y}}};
     }},
    {{0, -1},
     [](glm::vec2 a, glm::vec2 b) {
         return std::array<glm::vec3, 4>{
             {{a.x, 0, a.y}, {a.x, 1, a.y}, {b.x, 1, a.y}, {b.x, 0, a.y}}};
     }},
    {{-1, 0},
     [](glm::vec2 a, glm::vec2 b) {
         return std::array<glm::vec3, 4>{
             {{a.x, 0, b.y}, {a.x, 1, b.y}, {a.x, 1, a.y}, {a.x, 0, a.y}}};
     }},
}};

class Builder {
public:
    Builder(const Shades& shades, float grow) : shades_(shades), grow_(grow) {}

    void Top(glm::vec2 a, glm::vec2 b, float top, float alpha) {
        a -= grow_;
        b += grow_;
        Quad({{{a.x, top, a.y}, {a.x, top, b.y}, {b.x, top, b.y}, {b.x, top, a.y}}}, shades_.top,
             shades_.top, alpha, 0, 0);
    }
    void Bottom(glm::vec2 a, glm::vec2 b, float bottom, float alpha) {
        a -= grow_;
        b += grow_;
        Quad({{{a.x, bottom, b.y}, {a.x, bottom, a.y}, {b.x, bottom, a.y}, {b.x, bottom, b.y}}},
             shades_.bottom, shades_.bottom, alpha, 0, 0);
    }
    // The side of cells from a to b (their ground corners) facing `way`, from `low` up to `top`,
    // shaded over the cells' whole height from `bottom`.
    void Side(const SideWay& way, glm::vec2 a, glm::vec2 b, float low, float top, float bottom,
              float alpha) {
        // Pushed out along the face only, not off its plane.
        const glm::vec2 along(way.neighbour.y != 0 ? grow_ : 0.0f,
                              way.neighbour.x != 0 ? grow_ : 0.0f);
        std::array<glm::vec3, 4> face = way.face(a - along, b + along);
        for (glm::vec3& corner : face)
            corner.y = corner.y > 0.5f ? top + grow_ : low - grow_;
        Quad(face, shades_.bottom * 0.5f + shades_.side * 0.5f, shades_.side, alpha, bottom, top);
    }

    std::shared_ptr<engine::Mesh> Finish() const {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices(vertices_);
        mesh->SetColors(colours_);
        mesh->SetTriangles(triangles_);
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        return mesh;
    }

private:
    // Clockwise as seen from outside the cloud; y runs from `low` to `high`.
    void Quad(const std::array<glm::vec3, 4>& corners, glm::vec3 lowShade, glm::vec3 highShade,
              float alpha, float low, float high) {
        const auto first = static_cast<std::int32_t>(vertices_.size());
        for (const glm::vec3& corner : corners) {
            float t = high > low ? std::clamp((corner.y - low) / (high - low), 0.0f, 1.0f) : 1.0f;
            vertices_.push_back(corner);
            colours_.emplace_back(glm::mix(lowShade, highShade, t), alpha);
        }
        for (int i : {0, 1, 2, 0, 2, 3})
            triangles_.push_back(first + i);
    }

    Shades shades_;
    float grow_;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec4> colours_;
    std::vector<std::int32_t> triangles_;
};

// Where a side of `cell` shows: from `low` to its top, where the neighbour is lower than the
// cell's top or higher than its floor; empty when low reaches the top.
float SideLow(const Cell& cell, const Cell& neighbour) {
    float covered = 0.0f;
    if (neighbour.height > 0.0f && FloorOf(neighbour) <= FloorOf(cell))
        covered = std::min(TopOf(cell), TopOf(neighbour));
    return std::max(FloorOf(cell), covered);
}

// The outline's cells, each face on its own, see-through.
std::shared_ptr<engine::Mesh> BuildEdge(const CellGrid& grid, const Shades& shades) {
    Builder builder(shades, 0.0f);
    for (int i = 0; i < grid.size().x; ++i)
        for (int j = 0; j < grid.size().y; ++j) {
            const Cell& cell = grid.at(i, j);
            if (cell.height <= 0.0f || cell.alpha >= 0.0f)
                continue;
            const glm::vec2 a = grid.Corner(i, j), b = a + glm::vec2(cellSize);
            builder.Top(a, b, TopOf(cell), shades.edgeAlpha);
            builder.Bottom(a, b, FloorOf(cell), shades.edgeAlpha);
            for (const SideWay& way : kSides) {
                const float low = SideLow(cell, grid.at(i + way.neighbour.x, j + way.neighbour.y));
                if (low < TopOf(cell))
                    builder.Side(way, a, b, low, TopOf(cell), FloorOf(cell), shades.edgeAlpha);
            }
        }
    return builder.Finish();
}

// The middle, drawn opaque: faces alike and side by side joined into one, each a hair larger
// than its cells so that no pixel between joined faces goes undrawn.
std::shared_ptr<engine::Mesh> BuildCore(const CellGrid& grid, const Shades& shades) {
    constexpr float kOverlap = 0.01f;
    Builder builder(shades, kOverlap);
    const glm::ivec2 size = grid.size();
    auto core = [&](int i, int j) {
        const Cell& cell = grid.at(i, j);
        return cell.height > 0.0f && cell.alpha >= 0.0f;
    };
    std::set<int> tops;
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j)
            if (core(i, j))
                tops.insert(Halves(TopOf(grid.at(i, j))));
    auto span = [&](const Rect& rect) {
        return std::pair{grid.Corner(rect.first.x, rect.first.y),
                         grid.Corner(rect.first.x + rect.size.x, rect.first.y + rect.size.y)};
    };
    for (int top : tops) {
        auto keyOf = [&](int i, int j) {
            return core(i, j) ? Halves(TopOf(grid.at(i, j))) : -1;
        };
        for (const Rect& rect : Rectangles(size, keyOf, top, size)) {
            const auto [a, b] = span(rect);
            builder.Top(a, b, static_cast<float>(top) * 0.5f, shades.coreAlpha);
        }
    }
    auto bottoms = [&](int i, int j) {
        return core(i, j) ? 1 : 0;
    };
    for (const Rect& rect : Rectangles(size, bottoms, 1, size)) {
        const auto [a, b] = span(rect);
        builder.Bottom(a, b, 0.0f, shades.coreAlpha);
    }
    // Each side way: runs of cells along the side whose faces span the same heights.
    for (const SideWay& way : kSides) {
        auto sideKey = [&](int i, int j) {
            if (!core(i, j))
                return -1;
            const Cell& cell = grid.at(i, j);
            const float low = SideLow(cell, grid.at(i + way.neighbour.x, j + way.neighbour.y));
            return low < TopOf(cell) ? Halves(low) * 64 + Halves(TopOf(cell)) : -1;
        };
        std::set<int> keys;
        for (int i = 0; i < size.x; ++i)
            for (int j = 0; j < size.y; ++j)
                if (sideKey(i, j) >= 0)
                    keys.insert(sideKey(i, j));
        // Runs go along the side: along i for the z sides, along j for the x ones.
        const glm::ivec2 run = way.neighbour.y != 0 ? glm::ivec2(size.x, 1) : glm::ivec2(1, size.y);
        for (int key : keys) {
            for (const Rect& rect : Rectangles(size, sideKey, key, run)) {
                const auto [a, b] = span(rect);
                builder.Side(way, a, b, static_cast<float>(key / 64) * 0.5f,
                             static_cast<float>(key % 64) * 0.5f, 0.0f, shades.coreAlpha);
            }
        }
    }
    return builder.Finish();
}

} // namespace

Meshes Build(const std::vector<Puff>& puffs, const Shades& shades) {
    CellGrid grid(puffs);
    return {BuildCore(grid, shades), BuildEdge(grid, shades)};
}

} // namespace CloudMesh
