// The saved classes as the earlier game declared them, compiled into "Assembly-CSharp" so that the
// binary formatter writes the same library and type names.
using System;
using System.Collections.Generic;

[Serializable]
public struct WorldPos
{
    public int x;
    public int y;
    public int z;

    public WorldPos(int x, int y, int z)
    {
        this.x = x;
        this.y = y;
        this.z = z;
    }

    public override bool Equals(object obj)
    {
        if (!(obj is WorldPos)) return false;
        WorldPos other = (WorldPos)obj;
        return x == other.x && y == other.y && z == other.z;
    }

    public override int GetHashCode()
    {
        unchecked { return x * 1619 ^ y * 31337 ^ z * 6971; }
    }
}

[Serializable]
public class Block
{
    public bool changed = true;
    public bool isFire = false;
    public float halfVoxSizeX = 0.5f;
    public float halfVoxSizeY = 0.5f;
}

[Serializable] public class BlockAir : Block {}
[Serializable] public class BlockNull : Block {}
[Serializable] public class BlockGlass : Block {}
[Serializable] public class BlockGrass : Block {}
[Serializable] public class BlockLeaves : Block {}
[Serializable] public class BlockWood : Block {}
[Serializable] public class BlockSand : Block {}
[Serializable] public class BlockSnow : Block {}
[Serializable] public class BlockGravel : Block {}
[Serializable] public class BlockRoof : Block {}
[Serializable] public class BlockBark : Block {}
[Serializable] public class BlockSandBrick : Block {}
[Serializable] public class BlockSandCobble : Block {}
[Serializable] public class BlockRockyEarth : Block {}
[Serializable] public class BlockGravelGrass : Block {}
[Serializable] public class BlockSnowGrass : Block {}
[Serializable] public class BlockAutumLeaves : Block {}
[Serializable] public class BlockStoneCobble : Block {}
[Serializable] public class BlockStoneBrick : Block {}
[Serializable] public class BlockCrate : Block {}
[Serializable] public class BlockLava : Block {}
[Serializable] public class BlockLavaSmoke : Block {}
[Serializable] public class BlockObsidian : Block {}
[Serializable] public class BlockCrabGrass : Block {}
[Serializable] public class BlockFlower : Block {}
[Serializable] public class BlockFairyFlower : Block {}
[Serializable] public class BlockSeaweed : Block {}
[Serializable] public class BlockSeaweedFish : Block {}
[Serializable] public class BlockSeaweedSeahorse : Block {}
[Serializable] public class BlockDaffodil : Block {}
[Serializable] public class BlockWheat : Block {}
[Serializable] public class BlockDaisy : Block {}
[Serializable] public class BlockBluebell : Block {}
[Serializable] public class BlockCorn : Block {}
[Serializable] public class BlockRose : Block {}
[Serializable] public class BlockTorch : Block { public BlockTorch() { halfVoxSizeX = 0.1f; } }
[Serializable] public class BlockPoop : Block {}

[Serializable] public class BlockBase : Block { public int startX; public int startY; }
[Serializable] public class BlockBrick : Block { public int startX; public int startY; }
[Serializable] public class BlockCrosshatch : Block { public int startX; public int startY; }
[Serializable] public class BlockGem : Block { public int startX; public int startY; }
[Serializable] public class BlockMetal : Block { public int startX; public int startY; }
[Serializable] public class BlockMulticolour : Block { public int startX; public int startY; }
[Serializable] public class BlockScale : Block { public int startX; public int startY; }
[Serializable] public class BlockSparkle : Block { public int startX; public int startY; }
[Serializable] public class BlockWool : Block { public int startX; public int startY; }

[Serializable] public class BlockDoor : Block { public int yRot; }
[Serializable] public class BlockDoorBlue : Block { public int yRot; }
[Serializable] public class BlockDoorGreen : Block { public int yRot; }
[Serializable] public class BlockDoorPink : Block { public int yRot; }
[Serializable] public class BlockDoorPurple : Block { public int yRot; }
[Serializable] public class BlockDoorYellow : Block { public int yRot; }
[Serializable] public class BlockLadder : Block { public int yRot; }
[Serializable] public class BlockRainbow : Block { public int yRot; }
[Serializable] public class BlockTorchWall : Block { public int yRot; }
[Serializable] public class BlockTrapdoor : Block { public int yRot; }

[Serializable]
public class BlockFence : Block
{
    public BlockFence targetFence;
    public BlockFence previousFence;
    public WorldPos pos;
    public float fencePanelHeight = 0.1f;
    [NonSerialized] public object chunk;
    public BlockFence() { halfVoxSizeX = 0.1f; }
}

[Serializable]
public class BlockHalfRoof : Block
{
    public WorldPos pos;
    public int yRot;
    public float thirdVoxSize = 1f / 3f;
}

[Serializable]
public class BlockStairs : Block
{
    public WorldPos pos;
    public int yRot;
    public float thirdVoxSize = 1f / 3f;
}

[Serializable]
public class BlockWater : Block
{
    public float waterHeightMod = -0.2f;
}

[Serializable]
public class BlockFire : Block
{
    public Block overrideBlock;
    public int yRot;
    [NonSerialized] public float destroyCount;
    public BlockFire() { isFire = true; }
}

[Serializable]
public class Creature
{
    public enum CreatureType
    {
        SpyroDragon, AquaDragon, BananaDragon, BlueDragon, BlueOrangeDragon, DarkPurpleDragon, DarkRedDragon,
        GreenDragon, LightBlueDragon, LightPinkDragon, LimeDragon, OrangeDragon, PeachDragon, PinkDragon,
        PurpleDragon, RainbowDragon, RedDragon, RedBlackDragon, VioletDragon, WhiteDragon, YellowDragon
    }

    public CreatureType Type;
    public string CreatureName = "DRAGONNNY";
    public bool HasBeenMaxHappiness;
    public WorldPos worldPos;
    protected float happiness;
    public const float happinessLostPerSecond = 0.01f;
    [NonSerialized] public Action MaxHappiness;

    public float Happiness
    {
        get { return happiness; }
        set { happiness = value; }
    }
}

[Serializable] public class Dragon : Creature {}
[Serializable] public class Pony : Creature {}

[Serializable]
public class Save
{
    public Dictionary<WorldPos, Block> blocks = new Dictionary<WorldPos, Block>();
    public Dictionary<WorldPos, Creature> creatures = new Dictionary<WorldPos, Creature>();
}
