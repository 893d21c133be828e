#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// One bit per layer; queries take a mask of the layers they may hit.
using LayerMask = std::uint32_t;

// The 32 collision layers: a name for each, and which pairs of layers collide. The matrix
// governs bodies moving against each other (character controllers, rigid bodies); ray and
// sphere casts see every layer their mask names.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr LayerMask kAll = ~LayerMask{0};

    static constexpr LayerMask Bit(int layer) { return LayerMask{1} << layer; }

    // Names: layer 0 is "Default", the others start unnamed (empty).
    static void SetName(int layer, std::string name);
    static const std::string& Name(int layer);
    // The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer with that name; else the highest unnamed layer (clear of the low layers that
    // scenes name by hand), named so now.
    static int Claim(std::string_view name);
    // Mask of the named layers; unknown names are logged and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    static void IgnoreCollision(int a, int b, bool ignore = true);
    static bool IsCollisionIgnored(int a, int b);
    // The layers that bodies on `layer` collide with.
    static LayerMask CollisionMask(int layer);

    // Back to one "Default" layer and a matrix where everything collides.
    static void Reset();
};

} // namespace engine
