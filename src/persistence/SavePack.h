#pragma once

#include "persistence/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The reverse of SaveDump: builds the objects a dump describes, as the game's own classes, and
// writes them as a save file exactly as the platform's serializer writes that graph. Fields a
// dump leaves out keep the class's defaults; "sameAs" entries and {"ref": ID} fields share one
// object. Errors name the entry or field at fault.
class SavePack {
public:
    static std::optional<std::vector<std::uint8_t>> Pack(const Json& dump, std::string& error);
};
