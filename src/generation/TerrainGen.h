#pragma once

// The terrain generator. Its water line is read well beyond generation: digging and burning at
// or below it leave water, and the replacement rules of gameplay writes treat it specially.
class TerrainGen {
public:
    // Height of the water surface cells, in blocks.
    static inline float waterHeight = 10.0f;
    static constexpr int waterHeightAddition = 3;
};
