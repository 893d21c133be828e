#pragma once

#include "world/Block.h"

#include <cstdint>

// Cubes that carry their first atlas cell in two stored fields, so one class serves many
// colours: the cells run (startX, startY) ... (startX + 5, startY) for up, down, north, east,
// south, west.
class StartTileCube : public Block {
public:
    StartTileCube() = default;
    StartTileCube(int x, int y) : startX(x), startY(y) {}

    std::int32_t startX = 0;
    std::int32_t startY = 0;

    Tile TexturePosition(Direction direction) override {
        return CubeCell({startX, startY}, direction);
    }
};

class BlockMetal : public StartTileCube {
public:
    using StartTileCube::StartTileCube;
};
class BlockBrick : public StartTileCube {
public:
    using StartTileCube::StartTileCube;
};
class BlockBase : public StartTileCube {
public:
    using StartTileCube::StartTileCube;
    bool IsFlammable() override;
};
class BlockSparkle : public StartTileCube {
public:
    using StartTileCube::StartTileCube;
};
class BlockScale : public StartTileCube {
public:
    using StartTileCube::StartTileCube;
};
// Drawn in the walkable transparent mesh and hides nothing, like glass.
class BlockGem : public StartTileCube {
public:
    using StartTileCube::StartTileCube;
    bool IsTransparent() override;
    bool IsSolid(Direction direction) override;
};
// The last three only come out of stored worlds; the catalogue builds wool, crosshatch and
// multicolour kinds as BlockBase and BlockBrick.
class BlockWool : public StartTileCube {
public:
    using StartTileCube::StartTileCube;
    bool IsFlammable() override;
};
class BlockCrosshatch : public StartTileCube {
public:
    using StartTileCube::StartTileCube;
    bool IsFlammable() override;
};
class BlockMulticolour : public StartTileCube {
public:
    using StartTileCube::StartTileCube;
};
