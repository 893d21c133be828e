/*
 * Checks the object templates that blocks and effects create by path. The world fixture's World
 * registers them in Resources, which is shared state, so a test that replaces or removes one
 * changes what later lookups find. The tests cover the templates a world brings, one supplied by a
 * scene, and one that is absent.
 */
#include "blocks/BlockRainbow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "world/WorldFixture.h"

using BlockTemplatesTest = WorldTest;

TEST_F(BlockTemplatesTest, TheWorldBringsTheTemplatesOfEverySpawnedObject) {
    struct Case {
        const char* path;
        bool particles;
    };
    const Case cases[] = {{"Objects/Fire", true},     {"Objects/Poop", false},
                          {"Objects/Rainbow", false}, {"Particles/Fairy", true},
                          {"Particles/Fish", true},   {"Particles/Seahorse", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject* holder = engine::GameObject::Create("holder");
        engine::GameObject* made = engine::Resources::Instantiate(c.path, holder);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->parent(), holder);
        if (c.particles) {
            EXPECT_FALSE(made->GetComponentsInChildren<engine::ParticleSystem>().empty());
        } else {
            auto* filter = made->GetComponent<engine::MeshFilter>();
            // Ends the test before the filter is dereferenced below.
            ASSERT_NE(filter, nullptr);
            EXPECT_GT(filter->mesh().triangles().size(), 0u);
            EXPECT_NE(made->GetComponent<engine::MeshRenderer>(), nullptr);
        }
    }
}

TEST_F(BlockTemplatesTest, ASceneMayBringItsOwnTemplate) {
    // The fixture's world has already registered this path, so it is removed to make room for the
    // scene's own template.
    engine::Resources::Unregister("Objects/Poop");
    engine::Resources::RegisterTemplate("Objects/Poop", [](engine::GameObject* parent) {
        return engine::GameObject::Create("own", parent);
    });
    // Adding another World must not overwrite a template that is already registered.
    engine::GameObject::Create("Second world")->AddComponent<World>();
    EXPECT_EQ(engine::Resources::Instantiate("Objects/Poop")->name(), "own");
    engine::Resources::Unregister("Objects/Poop");
}

TEST_F(BlockTemplatesTest, AMissingTemplateLeavesAnEmptyHolderAndTheBlockWorks) {
    engine::Resources::Unregister("Objects/Rainbow");
    RuVoxel::Chunk& chunk = AddChunk(0, 0);
    auto rainbow = MakeRef<BlockRainbow>();
    Fill(2, 2, 2, rainbow);
    // Meshing the block is what creates its model holder, so this has to come before the checks on
    // model().
    EXPECT_EQ(QuadsOf(chunk, 2, 2, 2), 6u);
    ASSERT_NE(rainbow->model(), nullptr);
    EXPECT_EQ(rainbow->model()->transform().childCount(), 0);
}
