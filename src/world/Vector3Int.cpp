/*
 * Renders the triple as text through fmt, in x, y, z order.
 */
#include "world/Vector3Int.h"

#include <fmt/format.h>

std::string Vector3Int::ToString() const {
    return fmt::format("({}, {}, {})", x, y, z);
}
