/*
 * Builds a scene of hand-placed blocks and lets a key start and stop the clock of its fire.
 * BuildChunkDemo empties the shared fire list, makes the floor world, writes the blocks through
 * Put, then adds light and camera. The controller sits on the camera object and hands the frame
 * time to BlockFire's static update. The floor fills y 0 and 1, so blocks standing on it are at y
 * 2.
 */
#include "app/demos/DemoStage.h"
#include "app/demos/Demos.h"
#include "blocks/BlockFire.h"
#include "blocks/BlockPoop.h"
#include "blocks/BlockRainbow.h"
#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/StartTileBlocks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "world/World.h"

namespace app::demos {
namespace {

// The centre chunk: a row of ground kinds, a row of colour families, glass and gems, lava,
// plants, a pool and a burning wooden block.
void Showcase(World& world) {
    // The loop below reads exactly ten entries from this array, and likewise from `colours`, so a
    // shorter list would be read past its end.
    BlockRef ground[] = {MakeRef<BlockSand>(),       MakeRef<BlockSnow>(),
                         MakeRef<BlockBark>(),       MakeRef<BlockWood>(),
                         MakeRef<BlockLeaves>(),     MakeRef<BlockGravel>(),
                         MakeRef<BlockStoneBrick>(), MakeRef<BlockCrate>(),
                         MakeRef<BlockSandBrick>(),  MakeRef<BlockRoof>()};
    for (int x = 0; x < 10; ++x)
        Put(world, x, 2, 9, ground[x]);
    BlockRef colours[] = {MakeRef<BlockBase>(6, 9),     MakeRef<BlockBrick>(6, 11),
                          MakeRef<BlockMetal>(6, 13),   MakeRef<BlockBase>(6, 18),
                          MakeRef<BlockBrick>(12, 1),   MakeRef<BlockBase>(12, 8),
                          MakeRef<BlockSparkle>(36, 4), MakeRef<BlockScale>(42, 9),
                          MakeRef<BlockBase>(24, 14),   MakeRef<BlockBase>(30, 17)};
    for (int x = 0; x < 10; ++x)
        Put(world, x, 2, 7, colours[x]);
    // At y 3 the glass and gems rest on the first four blocks of the ground row, x 0 to 3 at z 9.
    Put(world, 0, 3, 9, MakeRef<BlockGlass>());
    Put(world, 1, 3, 9, MakeRef<BlockGlass>());
    Put(world, 2, 3, 9, MakeRef<BlockGem>(42, 0));
    Put(world, 3, 3, 9, MakeRef<BlockGem>(42, 4));
    Put(world, 8, 2, 5, MakeRef<BlockLava>());
    Put(world, 9, 2, 5, MakeRef<BlockObsidian>());
    BlockRef plants[] = {MakeRef<BlockDaisy>(),       MakeRef<BlockRose>(),
                         MakeRef<BlockFlower>(),      MakeRef<BlockCrabGrass>(),
                         MakeRef<BlockFairyFlower>(), MakeRef<BlockBluebell>(),
                         MakeRef<BlockWheat>()};
    for (int i = 0; i < 7; ++i)
        Put(world, i + 1, 2, 3, plants[i]);
    // A pool sunk into the floor, with seaweed.
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 2; ++z)
            Put(world, x, 1, z, MakeRef<BlockWater>());
    // Replaces the floor's lower layer under one pool cell; the water above it took the place of
    // the grass at y 1.
    Put(world, 1, 0, 0, MakeRef<BlockSand>());
    Put(world, 6, 2, 1, MakeRef<BlockPoop>());
    Put(world, 9, 2, 0, MakeRef<BlockRainbow>());
    BlockRef wood = MakeRef<BlockWood>();
    // The same cell is written twice, first with the wood and then with a fire that is given the
    // reference to it. Put takes its block by value, so `wood` is still valid for the second call.
    Put(world, 6, 2, 5, wood);
    Put(world, 6, 2, 5, MakeRef<BlockFire>(wood));
}

// F runs the fire clock (the game runs it every frame; the demo holds the fire still so it can
// be looked at).
class ChunkDemoController : public engine::Component {
public:
    bool burning = false;
    void LateUpdate() override {
        if (engine::Input::GetKeyDown(engine::Key::F))
            burning = !burning;
        // While this is off no time reaches the fires, so they stay as they were placed.
        if (burning)
            BlockFire::OnUpdate(engine::Time::deltaTime());
    }
};

void AddCameraAndLight(engine::Scene& scene) {
    SetFog(daySky, 20.0f, 50.0f, 0.85f);
    AddDirectionalLight(scene, "Sun", {50.0f, 30.0f, 0.0f}, 1.0f);
    AddDemoCamera(scene, {{4.5f, 6.5f, -3.5f}, {4.5f, 2.0f, 5.5f}},
                  {{5.0f, 3.6f, 0.8f}, {5.0f, 2.6f, 3.0f}}, 80.0f, daySky)
        .AddComponent<ChunkDemoController>();
}

void BuildChunkDemo(engine::Scene& scene) {
    // The list is static and outlives a scene, so it is emptied before this scene places its own
    // fire.
    BlockFire::FireList.clear();
    World& world = CreateFloorWorld(scene);
    Showcase(world);
    AddCameraAndLight(scene);
}

const bool registered =
    Register({"chunk",
              "a hand-built chunk: cube kinds, glass and gems, plants, "
              "water, a dropping, a rainbow and a fire; F runs the fire clock (word: 'close' "
              "looks at the plants)",
              BuildChunkDemo});

} // namespace
} // namespace app::demos
