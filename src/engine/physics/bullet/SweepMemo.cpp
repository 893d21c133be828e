/*
 * Keeps recent sweep answers in a small table indexed by a hash of the inputs. Sweep packs the
 * inputs into a key of 32-bit words, finds its one slot and runs the given work unless the whole
 * key matches. A new answer overwrites whatever held the slot, so two keys sharing one only cost
 * repeated work.
 */
#include "engine/physics/bullet/SweepMemo.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <bit>
#include <cassert>
#include <span>

namespace engine::physics {
namespace {

class KeyWriter {
public:
    explicit KeyWriter(std::span<std::uint32_t> words) : words_(words) {}
    void Add(std::uint32_t word) {
        assert(at_ < words_.size());
        words_[at_++] = word;
    }
    void Add(float value) { Add(std::bit_cast<std::uint32_t>(value)); }
    void Add(std::uint64_t value) {
        Add(static_cast<std::uint32_t>(value));
        Add(static_cast<std::uint32_t>(value >> 32));
    }
    void Add(const btVector3& v) {
        Add(v.x());
        Add(v.y());
        Add(v.z());
    }
    void Add(const btTransform& t) {
        for (int row = 0; row < 3; ++row)
            Add(t.getBasis()[row]);
        Add(t.getOrigin());
    }

private:
    std::span<std::uint32_t> words_;
    std::size_t at_ = 0;
};

} // namespace

// Everything the answer depends on: the mesh (each build has its own number), where it is,
// the shape's every dimension, the motion, the options and the best hit so far.
SweepMemo::Key SweepMemo::KeyOf(const Body& body, const ConvexSweep& sweep,
                                const SweepResult& result) {
    // The writes after the generation number fill 47 words; the unused tail stays zero so that
    // equal inputs give equal keys.
    Key key{};
    KeyWriter write(key);
    write.Add(body.mesh()->Generation());
    write.Add(body.object.getWorldTransform());
    // This cast holds because Sweep lets only spheres and capsules get here.
    const auto* shape = static_cast<const btConvexInternalShape*>(sweep.shape);
    write.Add(static_cast<std::uint32_t>(shape->getShapeType()));
    write.Add(shape->getImplicitShapeDimensions());
    write.Add(shape->getLocalScaling());
    write.Add(shape->getMargin());
    write.Add(
        static_cast<std::uint32_t>(shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE
                                       ? static_cast<const btCapsuleShape*>(shape)->getUpAxis()
                                       : 0));
    write.Add(sweep.from);
    write.Add(sweep.to);
    write.Add(static_cast<std::uint32_t>(sweep.startOverlapHits) |
              static_cast<std::uint32_t>(sweep.skipCertainMisses) << 1);
    write.Add(result.fraction);
    return key;
}

std::size_t SweepMemo::Slot(const Key& key) {
    std::uint32_t hash = 2166136261u;
    for (std::uint32_t word : key)
        hash = (hash ^ word) * 16777619u;
    // Multiplying carries bits only upwards, so the high half is folded down before the remainder
    // by 32 keeps just the low five bits.
    return (hash ^ hash >> 16) % kEntries;
}

// The key does not include `work`, so one memo must be given the same function for its mesh
// sweeps.
bool SweepMemo::Sweep(const Body& body, const ConvexSweep& sweep, SweepResult& result, Work work) {
    const int type = sweep.shape->getShapeType();
    if (body.kind != ShapeKind::Mesh ||
        (type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE))
        return work(body, sweep, result);
    const Key key = KeyOf(body, sweep, result);
    Entry& entry = entries_[Slot(key)];
    if (!entry.used || entry.key != key) {
        entry.used = true;
        entry.key = key;
        entry.found = work(body, sweep, result);
        entry.result = result;
        return entry.found;
    }
    // On a stored miss the caller's result is left alone: the key covers only its fraction, so its
    // other fields may differ from those kept.
    if (entry.found)
        result = entry.result;
    return entry.found;
}

} // namespace engine::physics
