#pragma once

#include "persistence/Json.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The object graph of a save file as JSON, read from the file's records as they stand (classes
// this program does not know are shown too):
//   {"blocks": [ENTRY...], "creatures": [ENTRY...], "others": [OBJ...]}
// ENTRY: {"key": [x, y, z], "id": "blocks[i]", "class": CLASS, "fields": {...}}, "class": null
// for a null value, or {"key", "id", "sameAs": ID} for an object an earlier entry holds.
// OBJ: {"id": "others[k]", "class", "fields"} for objects reached only through fields,
// breadth-first in order of discovery. Field values: bool, integer, string, null, a float (see
// FloatText), an enumeration as {"value": n, "name": NAME}, a struct as an object of its
// fields, a reference as {"ref": ID}; fields of the derived class first, under plain names.
class SaveDump {
public:
    static std::optional<Json> Dump(std::span<const std::uint8_t> bytes, std::string& error);
    // The dump with one entry per line.
    static std::string Text(const Json& dump);
};
