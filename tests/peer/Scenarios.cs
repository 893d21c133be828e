// The test scenarios. tests/serialization/Scenarios.cpp builds the same graphs in C++; keep the two
// in step.
using System;
using System.Collections.Generic;

public static class Scenarios
{
    public static readonly string[] Names = { "empty", "chunk", "creatures", "cycles", "mixed", "names" };

    public static IEnumerable<KeyValuePair<string, Save>> All()
    {
        foreach (string name in Names) yield return new KeyValuePair<string, Save>(name, Build(name));
    }

    public static Save Build(string name)
    {
        switch (name)
        {
            case "empty": return new Save();
            case "chunk": return Chunk();
            case "creatures": return Creatures();
            case "cycles": return Cycles();
            case "mixed": return Mixed();
            case "names": return Names_();
        }
        throw new ArgumentException(name);
    }

    // 500 blocks of twenty classes; the fences form a chain that starts at a fence outside the
    // chunk, and the last cell holds the same object as the first.
    static Save Chunk()
    {
        Save save = new Save();
        BlockFence previous = new BlockFence();
        previous.pos = new WorldPos(-1, 1, 0);
        Block first = null;
        for (int i = 0; i < 500; ++i)
        {
            WorldPos key = new WorldPos(i % 10, 1 + i / 100, (i / 10) % 10);
            Block block = i == 499 ? first : ChunkBlock(i, ref previous);
            if (i == 0) first = block;
            save.blocks.Add(key, block);
        }
        return save;
    }

    static Block ChunkBlock(int i, ref BlockFence previousFence)
    {
        int q = i % 4;
        switch (i % 20)
        {
            case 0: return new BlockBase { startX = i % 7, startY = i % 11 };
            case 1: return new BlockGrass();
            case 2: return new BlockBrick { startX = 1, startY = i % 13 };
            case 3: return new BlockStairs { yRot = q * 90 };
            case 4: return new BlockWater();
            case 5: return new BlockDoor { yRot = q * 90 - 90 };
            case 6:
            {
                BlockFence fence = new BlockFence { targetFence = previousFence, pos = new WorldPos(i % 10, 1 + i / 100, (i / 10) % 10) };
                previousFence = fence;
                return fence;
            }
            case 7: return new BlockLeaves();
            case 8: return new BlockHalfRoof { yRot = q * 90, pos = new WorldPos(i, 0, -i) };
            case 9: return new BlockMetal { startX = 20 + q, startY = 3 };
            case 10: return new BlockTorch();
            case 11: return new BlockAir();
            case 12: return new BlockGem { startX = -q, startY = int.MaxValue - i };
            case 13: return new BlockLadder { yRot = q * 90 };
            case 14: return new BlockSparkle { startX = q, startY = q + 1 };
            case 15: return new BlockFlower { halfVoxSizeY = 0.25f + i / 1000f };
            case 16: return new BlockTrapdoor { yRot = q * 90 - 90 };
            case 17: return new BlockWood { changed = false };
            case 18: return new BlockDoorPink { yRot = 180 };
            default: return new BlockRainbow { yRot = int.MinValue + i };
        }
    }

    // 21 creatures, one of each type, as records, dragons and ponies, with shared literal names.
    static Save Creatures()
    {
        Save save = new Save();
        string[] names = { "DRAGONNNY", "Spyro", "小龙", "Pony \"Star\"" };
        for (int i = 0; i < 21; ++i)
        {
            Creature creature = i % 3 == 0 ? new Creature() : i % 3 == 1 ? (Creature)new Dragon() : new Pony();
            creature.Type = (Creature.CreatureType)i;
            creature.CreatureName = names[i % 4];
            creature.HasBeenMaxHappiness = i % 2 == 0;
            creature.worldPos = new WorldPos(i * 3 - 30, 12 + i, -i * 7);
            creature.Happiness = i / 20f;
            save.creatures.Add(creature.worldPos, creature);
        }
        return save;
    }

    // A ring of three fences, two fences pointing at each other, and a fire whose covered block
    // also sits in the dictionary.
    static Save Cycles()
    {
        Save save = new Save();
        BlockFence a = new BlockFence(), b = new BlockFence(), c = new BlockFence();
        a.targetFence = b;
        b.targetFence = c;
        c.targetFence = a;
        BlockFence d = new BlockFence(), e = new BlockFence();
        d.targetFence = e;
        e.targetFence = d;
        e.previousFence = e;
        save.blocks.Add(new WorldPos(0, 1, 0), a);
        save.blocks.Add(new WorldPos(1, 1, 0), b);
        save.blocks.Add(new WorldPos(2, 1, 0), c);
        save.blocks.Add(new WorldPos(5, 1, 5), d);
        save.blocks.Add(new WorldPos(6, 1, 5), e);
        Block covered = new BlockWood();
        save.blocks.Add(new WorldPos(9, 69, 9), new BlockFire { overrideBlock = covered, yRot = -90 });
        save.blocks.Add(new WorldPos(9, 68, 9), covered);
        return save;
    }

    // Both dictionaries filled, with one object under two keys of the block dictionary.
    static Save Mixed()
    {
        Save save = new Save();
        Block wool = new BlockWool { startX = 4, startY = 5, isFire = true };
        save.blocks.Add(new WorldPos(0, 0, 0), wool);
        save.blocks.Add(new WorldPos(0, 2, 0), new BlockNull());
        save.blocks.Add(new WorldPos(0, 3, 0), wool);
        save.blocks.Add(new WorldPos(-5, 100000, 7), new BlockMulticolour { halfVoxSizeX = float.NaN, halfVoxSizeY = -0f });
        save.blocks.Add(new WorldPos(3, 3, 3), new BlockCrosshatch { halfVoxSizeX = float.PositiveInfinity, halfVoxSizeY = float.Epsilon });
        Dragon dragon = new Dragon { Type = Creature.CreatureType.YellowDragon, CreatureName = "" };
        save.creatures.Add(new WorldPos(1, 2, 3), dragon);
        save.creatures.Add(new WorldPos(1, 2, 4), new Pony { CreatureName = null });
        save.creatures.Add(new WorldPos(1, 2, 5), new Creature { Type = (Creature.CreatureType)99 });
        return save;
    }

    // Equal names made at run time are distinct strings to the formatter, which writes each one.
    static Save Names_()
    {
        Save save = new Save();
        for (int i = 0; i < 3; ++i)
        {
            Dragon dragon = new Dragon { CreatureName = new string('A', 3) };
            save.creatures.Add(new WorldPos(i, 0, 0), dragon);
        }
        return save;
    }
}
