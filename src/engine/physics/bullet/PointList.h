#pragma once

#include "engine/physics/bullet/IndexList.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

namespace engine::physics {

// Corner points of a collider, each kept exactly as it was given. Block corners are whole,
// half or small binary fractions of a unit close to their chunk's origin: those are kept in
// two bytes per coordinate; any other point (a -0, a rotated model's corner, a far one) keeps
// its floats. Encoding a point is two comparisons a coordinate, so storing a chunk's corners
// one per vertex costs less than finding the ones faces share, at about the same room.
class PointList {
public:
    // Makes room for up to `points` points; Finish gives back what Add did not use.
    void Begin(std::size_t points) {
        small_.resize(3 * points);
        exact_.clear();
        smallCount_ = 0;
    }
    // Renumbers the points, all on the lattice, in the order `ids` first name them, so that
    // triangles stored side by side find their corners side by side; points no id names go.
    void Reorder(IndexList& ids, std::vector<std::int32_t>& renumbered) {
        renumbered.assign(smallCount_, -1);
        std::vector<std::int16_t> reordered(small_.size());
        std::size_t count = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::size_t point = ids[i] >> 1;
            std::int32_t& to = renumbered[point];
            if (to < 0) {
                to = static_cast<std::int32_t>(count);
                std::copy_n(&small_[3 * point], 3, &reordered[3 * count]);
                ++count;
            }
            ids.Set(i, InOrderId(static_cast<std::size_t>(to)));
        }
        smallCount_ = count;
        reordered.resize(3 * count);
        reordered.shrink_to_fit();
        small_.swap(reordered);
    }
    void Finish() {
        small_.resize(3 * smallCount_);
        small_.shrink_to_fit();
        exact_.shrink_to_fit();
    }
    // Stores every point in order when all lie on the lattice (vertex i is then the point of
    // InOrderId(i)); otherwise stores nothing and returns false.
    bool AddAll(std::span<const glm::vec3> points) {
        static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
        exact_.clear();
        const std::size_t coordinates = 3 * points.size();
        small_.resize(coordinates);
        const float* from = points.empty() ? nullptr : &points[0].x;
        std::int16_t* steps = small_.data();
        // One flat pass without a way out, so that it runs as wide as the machine allows.
        unsigned off = 0;
        for (std::size_t i = 0; i < coordinates; ++i)
            off |= OffLattice(from[i], steps[i]);
        const bool all = off == 0;
        smallCount_ = all ? points.size() : 0;
        if (!all)
            small_.clear();
        small_.shrink_to_fit();
        return all;
    }
    static std::uint32_t InOrderId(std::size_t index) {
        return static_cast<std::uint32_t>(index) << 1;
    }
    // The largest id Add can give for `points` points.
    static std::size_t LargestId(std::size_t points) { return 2 * points + 1; }

    // The id of the point added; ids are what Get takes. At most the points told to Begin.
    std::uint32_t Add(const glm::vec3& point) {
        std::int16_t* steps = &small_[3 * smallCount_];
        if ((OffLattice(point.x, steps[0]) | OffLattice(point.y, steps[1]) |
             OffLattice(point.z, steps[2])) == 0)
            return static_cast<std::uint32_t>(smallCount_++) << 1;
        const auto id = static_cast<std::uint32_t>(exact_.size() / 3) << 1 | 1u;
        exact_.insert(exact_.end(), {point.x, point.y, point.z});
        return id;
    }

    // Writes the point's x, y, z.
    void Get(std::uint32_t id, float* out) const {
        if (!(id & 1u)) {
            GetSmall(id, out);
            return;
        }
        const std::size_t at = 3 * static_cast<std::size_t>(id >> 1);
        out[0] = exact_[at];
        out[1] = exact_[at + 1];
        out[2] = exact_[at + 2];
    }
    // Get for a point known to lie on the lattice.
    void GetSmall(std::uint32_t id, float* out) const {
        GetSteps(id, out);
        for (std::size_t k = 0; k < 3; ++k)
            out[k] *= kStep;
    }
    // A point known to lie on the lattice, in steps (kStepsPerUnit to a unit).
    void GetSteps(std::uint32_t id, float* out) const {
        const std::size_t at = 3 * static_cast<std::size_t>(id >> 1);
        for (std::size_t k = 0; k < 3; ++k)
            out[k] = static_cast<float>(small_[at + k]);
    }
    bool AllSmall() const { return exact_.empty(); }

    std::size_t Bytes() const {
        return small_.capacity() * sizeof(std::int16_t) + exact_.capacity() * sizeof(float);
    }

    // Multiplying by a power of two is exact, so a coordinate on the lattice comes back bit for
    // bit; a negative zero would come back positive, so it keeps its float.
    static constexpr float kStepsPerUnit = 64.0f;

private:
    static constexpr float kStep = 1.0f / kStepsPerUnit;

    // Not zero when the coordinate is off the lattice; writes its steps, which are of no use
    // then. No branch: NaN and anything out of range are clamped first, and then differ from
    // what they were. Adding and taking away 1.5 * 2^23 rounds a float below 2^22 to a whole
    // number.
    static unsigned OffLattice(float coordinate, std::int16_t& steps) {
        constexpr float kRounder = 12582912.0f;
        const float scaled = coordinate * kStepsPerUnit;
        float clamped = scaled > -32767.0f ? scaled : -32767.0f;
        clamped = clamped < 32767.0f ? clamped : 32767.0f;
        steps = static_cast<std::int16_t>(static_cast<std::int32_t>(clamped));
        return static_cast<unsigned>((clamped + kRounder) - kRounder != scaled) |
               static_cast<unsigned>(std::bit_cast<std::uint32_t>(coordinate) == kNegativeZero);
    }
    static constexpr std::uint32_t kNegativeZero = 0x80000000u;

    std::vector<std::int16_t> small_; // x, y, z in lattice steps
    std::vector<float> exact_;        // x, y, z
    std::size_t smallCount_ = 0;
};

} // namespace engine::physics
