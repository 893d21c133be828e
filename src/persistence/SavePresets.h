#pragma once

#include "persistence/Save.h"
#include "world/WorldPos.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The records a new world starts from, made by our own writer and registered as byte assets
// under "SaveData/": the three starter dragons and the pony beside the start position
// (0, 100, 10), and the four chunks around it, which hold a garden island with a little house,
// flower beds, a pond, a fence, and the pony's paddock round a rainbow.
class SavePresets {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::string_view dragonsPath = "SaveData/dragons";
    // The height of the plateau's grass.
    static constexpr int groundHeight = 11;
    // The pony's place in a new world, in its paddock on the west lawn a few steps from the
    // start; a world saved without a pony gets one here.
    static constexpr WorldPos ponyPlace{-4, groundHeight + 1, 4};
    // The origins of the chunks that have a preset.
    static const std::vector<WorldPos>& ChunkOrigins();
    // "SaveData/x,y,z".
    static std::string ChunkPath(const WorldPos& origin);

    // The resource paths of every preset: the dragons, then the chunks.
    static std::vector<std::string> Paths();
    // Registers every preset that is not registered yet.
    static void RegisterMissing();
    // Registers the first preset that is not registered yet; false when none was missing.
    static bool RegisterNextMissing();

    static Save BuildDragons();
    // The pony of a new world, at ponyPlace.
    static std::shared_ptr<Creature> PresetPony();
    // The preset blocks of the chunk at `origin`, keyed chunk-locally; empty for other chunks.
    static Save BuildChunk(const WorldPos& origin);
};
