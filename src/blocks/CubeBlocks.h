#pragma once

#include "world/Block.h"

// Plain unit cubes with one fixed row of six atlas cells (up, down, north, east, south, west).
// They keep the base cube behaviour and differ only in their cells, in whether they burn,
// whether they hide their neighbours and whether they are drawn in the transparent mesh.
template <int FirstX, int FirstY>
class FixedCellCube : public Block {
public:
    static constexpr Tile firstCell{FirstX, FirstY};
    Tile TexturePosition(Direction direction) override { return CubeCell(firstCell, direction); }
};

// Drawn in the walkable transparent mesh; collides like a solid block.
class BlockGlass : public FixedCellCube<0, 1> {
public:
    bool IsTransparent() override;
    bool IsSolid(Direction direction) override;
};
class BlockGrass : public FixedCellCube<0, 2> {};
// Not solid: leaves show their touching faces to each other.
class BlockLeaves : public FixedCellCube<0, 3> {
public:
    bool IsFlammable() override;
    bool IsTreePart() override;
    bool IsSolid(Direction direction) override;
};
class BlockWood : public FixedCellCube<0, 4> {
public:
    bool IsFlammable() override;
};
class BlockSand : public FixedCellCube<0, 5> {};
// The catalogue's "Stone".
class BlockSnow : public FixedCellCube<0, 6> {};
class BlockGravel : public FixedCellCube<0, 7> {};
class BlockRoof : public FixedCellCube<0, 8> {};
class BlockBark : public FixedCellCube<0, 9> {
public:
    bool IsFlammable() override;
    bool IsTreePart() override;
};
class BlockSandBrick : public FixedCellCube<0, 10> {};
class BlockSandCobble : public FixedCellCube<0, 11> {};
class BlockRockyEarth : public FixedCellCube<0, 12> {};
class BlockGravelGrass : public FixedCellCube<0, 13> {};
class BlockSnowGrass : public FixedCellCube<0, 13> {};
class BlockAutumLeaves : public FixedCellCube<0, 15> {
public:
    bool IsFlammable() override;
    bool IsSolid(Direction direction) override;
};
class BlockStoneCobble : public FixedCellCube<0, 16> {};
class BlockStoneBrick : public FixedCellCube<0, 19> {};
class BlockCrate : public FixedCellCube<6, 0> {
public:
    bool IsFlammable() override;
};
class BlockLava : public FixedCellCube<42, 6> {};
// Looks and behaves like lava; only the generator places it.
class BlockLavaSmoke : public FixedCellCube<42, 6> {};
class BlockObsidian : public FixedCellCube<42, 7> {};
