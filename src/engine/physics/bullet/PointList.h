#pragma once

#include "engine/physics/bullet/IndexList.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // InOrderId(i)) and writes their bounds; otherwise stores nothing and returns false.
    bool AddAll(std::span<const glm::vec3> points, glm::vec3& lo, glm::vec3& hi) {
        static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
        exact_.clear();
        const std::size_t coordinates = 3 * points.size();
        small_.resize(coordinates);
        const float* from = points.empty() ? nullptr : &points[0].x;
        std::int16_t* steps = small_.data();
        float least[3] = {kFar, kFar, kFar}, most[3] = {-kFar, -kFar, -kFar};
        // One pass without a way out, so that it runs as wide as the machine allows. The
        // bounds are of no use unless every point is on the lattice: then no coordinate is a
        // NaN or a negative zero, and the order of the comparisons does not matter.
        unsigned off = 0;
        std::size_t i = AddWide(from, steps, coordinates, off, least, most);
        for (; i < coordinates; ++i) {
            off |= OffLattice(from[i], steps[i]);
            least[i % 3] = std::min(least[i % 3], from[i]);
            most[i % 3] = std::max(most[i % 3], from[i]);
        }
        const bool all = off == 0;
        smallCount_ = all ? points.size() : 0;
        if (!all)
            small_.clear();
        small_.shrink_to_fit();
        lo = {least[0], least[1], least[2]};
        hi = {most[0], most[1], most[2]};
        return all;
    }
    // The points AddAll stored, x, y, z in lattice steps.
    std::span<const std::int16_t> Steps() const { return small_; }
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
    static constexpr float kFar = 3.4e38f;

    // AddAll's pass four coordinates at a time, as far as whole groups of four points go: the
    // same test as OffLattice, lane by lane. Returns the coordinates it covered.
    static std::size_t AddWide(const float* from, std::int16_t* steps, std::size_t coordinates,
                               unsigned& off, float* least, float* most) {
#if defined(__SSE2__)
        constexpr std::size_t kGroup = 12; // four points: lane j of vector v is axis (4v + j) % 3
        const __m128 scale = _mm_set1_ps(kStepsPerUnit), low = _mm_set1_ps(-32767.0f),
                     high = _mm_set1_ps(32767.0f), rounder = _mm_set1_ps(12582912.0f);
        const __m128i negativeZero = _mm_set1_epi32(static_cast<std::int32_t>(kNegativeZero));
        __m128 offLanes = _mm_setzero_ps();
        __m128i zeroLanes = _mm_setzero_si128();
        __m128 lo[3], hi[3];
        for (std::size_t v = 0; v < 3; ++v) {
            lo[v] = _mm_set1_ps(kFar);
            hi[v] = _mm_set1_ps(-kFar);
        }
        std::size_t i = 0;
        for (; i + kGroup <= coordinates; i += kGroup) {
            __m128i whole[3];
            for (std::size_t v = 0; v < 3; ++v) {
                const __m128 coordinate = _mm_loadu_ps(from + i + 4 * v);
                const __m128 scaled = _mm_mul_ps(coordinate, scale);
                // max and min give their second operand for a NaN, as OffLattice's clamp does.
                const __m128 clamped = _mm_min_ps(_mm_max_ps(scaled, low), high);
                const __m128 rounded = _mm_sub_ps(_mm_add_ps(clamped, rounder), rounder);
                offLanes = _mm_or_ps(offLanes, _mm_cmpneq_ps(rounded, scaled));
                zeroLanes = _mm_or_si128(
                    zeroLanes, _mm_cmpeq_epi32(_mm_castps_si128(coordinate), negativeZero));
                whole[v] = _mm_cvttps_epi32(clamped);
                lo[v] = _mm_min_ps(lo[v], coordinate);
                hi[v] = _mm_max_ps(hi[v], coordinate);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(steps + i),
                             _mm_packs_epi32(whole[0], whole[1]));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(steps + i + 8),
                             _mm_packs_epi32(whole[2], whole[2]));
        }
        off |= static_cast<unsigned>(_mm_movemask_ps(offLanes) |
                                     _mm_movemask_ps(_mm_castsi128_ps(zeroLanes)));
        for (std::size_t v = 0; v < 3; ++v) {
            float lanesLo[4], lanesHi[4];
            _mm_storeu_ps(lanesLo, lo[v]);
            _mm_storeu_ps(lanesHi, hi[v]);
            for (std::size_t j = 0; j < 4; ++j) {
                const std::size_t axis = (4 * v + j) % 3;
                least[axis] = std::min(least[axis], lanesLo[j]);
                most[axis] = std::max(most[axis], lanesHi[j]);
            }
        }
        return i;
#else
        (void)from, (void)steps, (void)coordinates, (void)off, (void)least, (void)most;
        return 0;
#endif
    }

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
