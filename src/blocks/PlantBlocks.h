#pragma once

#include "blocks/SpawnedObject.h"
#include "world/Block.h"

// Plants: two crossed vertical quads through the cell centre, each seen from both sides, in the
// no-walk transparent mesh. The player walks through them; targeting rays hit their collision
// quads. Any placed block replaces them.
class PlantBlock : public Block {
public:
    bool IsTransparent() override;
    bool ShouldCollide() override;
    bool IsGrass() override;
    bool IsSolid(Direction direction) override;

    // The x-spanning plane is north and south (opposite windings), the z-spanning one east and
    // west. Plants have no top or bottom.
    MeshData* FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    MeshData* FaceDataDown(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    MeshData* FaceDataNorth(RuVoxel::Chunk* chunk, int x, int y, int z,
                            MeshData* meshData) override;
    MeshData* FaceDataEast(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    MeshData* FaceDataSouth(RuVoxel::Chunk* chunk, int x, int y, int z,
                            MeshData* meshData) override;
    MeshData* FaceDataWest(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
};

// A plant whose side cell is fixed. The top and bottom cells are never drawn: row-19 plants name
// the same column in row 30, row-14 plants cell (2, 14).
template <int SideX, int SideY>
class FixedCellPlant : public PlantBlock {
public:
    Tile TexturePosition(Direction direction) override {
        if (direction == Direction::up || direction == Direction::down)
            return SideY == 19 ? Tile{SideX, 30} : Tile{2, 14};
        return {SideX, SideY};
    }
};

// A plant that shows a particle effect 0.6 above its centre while its top is open.
class EffectPlant {
protected:
    MeshData* SpawnEffect(RuVoxel::Chunk* chunk, int x, int y, int z, float halfHeight,
                          const char* holderName, const char* templatePath, MeshData* meshData);
    void DestroyEffect() { effect_.Destroy(); }

public:
    bool hasEffect() const { return effect_.exists(); }
    engine::GameObject* effect() const { return effect_.holder(); }

private:
    SpawnedObject effect_;
};

class BlockCrabGrass : public FixedCellPlant<0, 14> {
public:
    bool IsFlammable() override;
};
class BlockFlower : public FixedCellPlant<1, 14> {
public:
    bool IsFlammable() override;
};
class BlockFairyFlower : public FixedCellPlant<1, 14>, public EffectPlant {
public:
    bool IsFlammable() override;
    MeshData* FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    void OnDestroy() override;
};
class BlockSeaweed : public FixedCellPlant<5, 14> {};
class BlockSeaweedFish : public FixedCellPlant<5, 14>, public EffectPlant {
public:
    MeshData* FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    void OnDestroy() override;
};
class BlockSeaweedSeahorse : public FixedCellPlant<5, 14>, public EffectPlant {
public:
    MeshData* FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    void OnDestroy() override;
};
class BlockDaffodil : public FixedCellPlant<6, 19> {
public:
    bool IsFlammable() override;
};
class BlockWheat : public FixedCellPlant<7, 19> {};
class BlockDaisy : public FixedCellPlant<8, 19> {
public:
    bool IsFlammable() override;
};
class BlockBluebell : public FixedCellPlant<9, 19> {
public:
    bool IsFlammable() override;
};
class BlockCorn : public FixedCellPlant<10, 19> {
public:
    bool IsFlammable() override;
};
class BlockRose : public FixedCellPlant<11, 19> {
public:
    bool IsFlammable() override;
};
