/*
 * Keeps one table for the whole program: a name for each layer and a bit mask of the layers it
 * collides with. Names are found by linear search, the lowest match winning. IgnoreCollision
 * writes both halves of a pair, which keeps the matrix symmetric.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Log.h"

#include <array>
#include <cassert>

namespace engine {
namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<LayerMask, Layers::kCount> collides;

    LayerTable() { Reset(); }
    void Reset() {
        names.fill({});
        names[Layers::kDefault] = "Default";
        collides.fill(Layers::kAll);
    }
};

// Built on first use, so static initialisers elsewhere can name layers too.
LayerTable& Table() {
    static LayerTable table;
    return table;
}

[[maybe_unused]] bool Valid(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}

} // namespace

void Layers::SetName(int layer, std::string name) {
    assert(Valid(layer));
    Table().names[layer] = std::move(name);
}

const std::string& Layers::Name(int layer) {
    assert(Valid(layer));
    return Table().names[layer];
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty name, so an empty search would otherwise match the first of
    // them.
    if (name.empty())
        return -1;
    for (int i = 0; i < kCount; ++i)
        if (Table().names[i] == name)
            return i;
    return -1;
}

int Layers::Claim(std::string_view name) {
    if (const int named = NameToLayer(name); named >= 0)
        return named;
    // Stops before layer 0, which is handed out here just as the fallback.
    for (int layer = kCount - 1; layer > 0; --layer) {
        if (!Table().names[layer].empty())
            continue;
        SetName(layer, std::string(name));
        return layer;
    }
    log::Warning("physics", "no free layer for \"{}\"; it shares the default layer", name);
    return kDefault;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    // Layers 0 and 3 give 1 | 8 = 9. If no name is known the mask stays 0, and a query with it
    // hits nothing.
    LayerMask mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            log::Warning("physics", "unknown layer \"{}\" left out of a mask", name);
            continue;
        }
        mask |= Bit(layer);
    }
    return mask;
}

// `a` may equal `b`, which stops bodies of one layer from colliding with each other. Sweeps and
// overlap tests read the matrix as they run, so their next test sees the change.
void Layers::IgnoreCollision(int a, int b, bool ignore) {
    assert(Valid(a) && Valid(b));
    auto& collides = Table().collides;
    if (ignore) {
        collides[a] &= ~Bit(b);
        collides[b] &= ~Bit(a);
    } else {
        collides[a] |= Bit(b);
        collides[b] |= Bit(a);
    }
}

bool Layers::IsCollisionIgnored(int a, int b) {
    return (CollisionMask(a) & Bit(b)) == 0;
}

LayerMask Layers::CollisionMask(int layer) {
    assert(Valid(layer));
    return Table().collides[layer];
}

void Layers::Reset() {
    Table().Reset();
}

} // namespace engine
