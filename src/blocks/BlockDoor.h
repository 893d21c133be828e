#pragma once

#include "blocks/SpawnedObject.h"
#include "world/Block.h"

#include <cstdint>
#include <string_view>

// A door: an empty, non-colliding cell of the no-walk mesh carrying the door model, which hangs
// from the top of the cell and opens by itself as the player comes near. The model is made
// with the up face, so a door whose cell above is covered shows none. The colours differ only
// in their model.
class BlockDoor : public Block {
public:
    BlockDoor();

    // Stored with the block.
    std::int32_t yRot = 0;

    bool IsTransparent() override;
    bool ShouldCollide() override;
    bool IsSolid(Direction direction) override;
    Tile TexturePosition(Direction direction) override;
    MeshData* FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    void OnDestroy() override;

    engine::GameObject* holder() const { return door_.holder(); }
    // The resource path of this class's model.
    virtual std::string_view TemplatePath() const;

private:
    SpawnedObject door_;
};

class BlockDoorBlue : public BlockDoor {
public:
    std::string_view TemplatePath() const override;
};
class BlockDoorGreen : public BlockDoor {
public:
    std::string_view TemplatePath() const override;
};
class BlockDoorYellow : public BlockDoor {
public:
    std::string_view TemplatePath() const override;
};
class BlockDoorPink : public BlockDoor {
public:
    std::string_view TemplatePath() const override;
};
class BlockDoorPurple : public BlockDoor {
public:
    std::string_view TemplatePath() const override;
};
