/*
 * Builds a record graph by appending to its tables: each Add method pushes one entry and returns
 * that entry's index. Indices stay good as the vectors grow, while pointers and references into
 * them may not, so callers should hold on to the index. AddString and AddArray each fill a second
 * table, which the new object's info field points into.
 */
#include "engine/serialization/NrbfGraph.h"

#include <bit>
#include <cassert>
#include <utility>

namespace engine::nrbf {

Value Value::Single(float v) {
    return Of(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v));
}

void Graph::Clear() {
    libraries.clear();
    classes.clear();
    arrays.clear();
    objects.clear();
    values.clear();
    decimals.clear();
    texts.clear();
    root = kNoObject;
}

std::uint32_t Graph::AddLibrary(std::string name) {
    libraries.push_back(std::move(name));
    return static_cast<std::uint32_t>(libraries.size() - 1);
}

std::uint32_t Graph::AddClass(ClassInfo info) {
    assert(!info.typed || info.memberTypes.size() == info.memberNames.size());
    classes.push_back(std::move(info));
    return static_cast<std::uint32_t>(classes.size() - 1);
}

std::uint32_t Graph::AddString(std::string text) {
    Object object;
    object.kind = Object::Kind::String;
    object.info = static_cast<std::uint32_t>(texts.size());
    texts.push_back(std::move(text));
    objects.push_back(std::move(object));
    return static_cast<std::uint32_t>(objects.size() - 1);
}

// The elements are appended to the shared value table as one block of nulls: with 10 values
// present and a count of 3, they take places 10 to 12.
std::uint32_t Graph::AddArray(ArrayInfo info, std::uint32_t count) {
    arrays.push_back(std::move(info));
    Object object;
    object.kind = Object::Kind::Array;
    object.info = static_cast<std::uint32_t>(arrays.size() - 1);
    object.firstValue = static_cast<std::uint32_t>(values.size());
    object.valueCount = count;
    values.resize(values.size() + count);
    objects.push_back(std::move(object));
    return static_cast<std::uint32_t>(objects.size() - 1);
}

} // namespace engine::nrbf
