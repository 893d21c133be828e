#pragma once

// Triangle soups shaped like chunk colliders: one quad per block face that borders an empty
// cell, wound clockwise seen from the outside (left-handed), two triangles per quad.

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

namespace physics_test {

struct Soup {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> indices;
    int quads() const { return static_cast<int>(indices.size() / 6); }
};

inline void AddFace(Soup& soup, glm::vec3 centre, int axis, float sign) {
    glm::vec3 n(0.0f), u(0.0f), v(0.0f);
    n[axis] = sign * 0.5f;
    u[(axis + 1) % 3] = 0.5f;
    v[(axis + 2) % 3] = 0.5f;
    if (sign < 0)
        std::swap(u, v);
    const glm::vec3 c = centre + n;
    const auto base = static_cast<std::int32_t>(soup.vertices.size());
    for (glm::vec3 corner : {c - u - v, c + u - v, c + u + v, c - u + v})
        soup.vertices.push_back(corner);
    for (int i : {0, 1, 2, 0, 2, 3})
        soup.indices.push_back(base + i);
}

// Faces of every solid cell in [lo, hi] towards a cell that is not solid.
inline Soup BuildSoup(glm::ivec3 lo, glm::ivec3 hi, const std::function<bool(glm::ivec3)>& solid) {
    Soup soup;
    for (int z = lo.z; z <= hi.z; ++z)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x <= hi.x; ++x) {
                const glm::ivec3 cell(x, y, z);
                if (!solid(cell))
                    continue;
                for (int axis = 0; axis < 3; ++axis)
                    for (int sign : {-1, 1}) {
                        glm::ivec3 next = cell;
                        next[axis] += sign;
                        if (!solid(next))
                            AddFace(soup, glm::vec3(cell), axis, static_cast<float>(sign));
                    }
            }
    return soup;
}

// A flat floor of blocks at y = 0 over [lo, hi] in x and z, plus the given extra blocks.
inline Soup Floor(int lo, int hi, std::vector<glm::ivec3> extra = {}) {
    return BuildSoup({lo, 0, lo}, {hi, 4, hi}, [=](glm::ivec3 c) {
        if (c.x < lo || c.x > hi || c.z < lo || c.z > hi || c.y < 0)
            return false;
        if (c.y == 0)
            return true;
        for (const glm::ivec3& e : extra)
            if (e == c)
                return true;
        return false;
    });
}

} // namespace physics_test
