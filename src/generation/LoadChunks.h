#pragma once

#include "engine/core/Component.h"
#include "world/WorldPos.h"

#include <array>
#include <deque>

class World;

// Keeps the world loaded around its object's position. Each frame it looks for the nearest
// chunk position without a chunk in a fixed table of offsets ordered by distance and has the
// World create the 3 x 3 group of ground chunks around it; every eleventh frame it instead saves
// and destroys the chunks that have drifted too far away. It hides the loading overlay once a
// whole sweep of the table has found nothing left to build. The game's frame driver calls
// OnUpdate; the engine does not.
class LoadChunks : public engine::Component {
public:
    static constexpr int buildsPerFrame = 1;
    static constexpr int unloadInterval = 10;
    static constexpr float unloadDistance = 150.0f; // world units, horizontally
    static constexpr int scanWindow = 10;
    static constexpr int offsetCount = 193;
    // Real preference: 1, 2 or 3 keep the first 193, 97 or 65 offsets.
    static constexpr const char* dividerKey = "Chunk Distance Divider";
    static constexpr float maxDivider = 3.0f;

    World* world = nullptr;
    std::deque<WorldPos> buildList; // oldest first
    int unloadCounter = 0;
    int scanStart = 0;
    bool firstPassDone = false;

    // Every (x, z) with x² + z² < 64 in chunk units, nearest first; ties by x, then z.
    static const std::array<WorldPos, offsetCount>& chunkOffsets();

    // The frame time is not used.
    void OnUpdate(float deltaTime);
    // True when this frame was the unload pass.
    bool DeleteChunks();
    void FindChunksToLoad();
    void LoadAndBuildChunks();
    // Creates the missing ground chunks of the 3 x 3 group around the chunk origin `pos`.
    void BuildChunk(const WorldPos& pos);

private:
    float Divider() const;
};
