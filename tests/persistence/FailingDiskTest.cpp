// The save files against a disk that fails (through the file layer's fault seam, or with real
// conditions that hold even for root) and against folders that were tampered with: no edit is
// lost while the game runs, nothing on the disk is overwritten with less, and nothing is written
// outside the data folder.

#include "blocks/CubeBlocks.h"
#include "engine/core/SetAside.h"
#include "game/InputScript.h"
#include "persistence/SaveFixture.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;
using engine::FileStep;
using engine::ScopedFileFault;
using RuVoxel::Chunk;

std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class FailingDiskTest : public SaveTest {
protected:
    // A chunk away from every preset, with `count` glass blocks placed in a row.
    Chunk& EditedChunk(int x, int z, int count) {
        Chunk& chunk = AddChunk(x, z);
        for (int i = 0; i < count; ++i)
            world->SetBlockFromUser(x + i, 20, z + 1, MakeRef<BlockGlass>());
        return chunk;
    }
    static int Glass(const Chunk& chunk) {
        int count = 0;
        for (const auto& block : chunk.blocks)
            count += dynamic_cast<const BlockGlass*>(block.get()) ? 1 : 0;
        return count;
    }
    fs::path ChunkPath(int x, int z) const { return Folder() / Serialization::FileName({x, 0, z}); }
};

TEST_F(FailingDiskTest, EditsSurviveAFailedUnloadAndReachTheDiskAtTheNextSave) {
    Chunk& chunk = EditedChunk(100, 100, 1);
    ASSERT_TRUE(Serialization::SaveChunk(chunk));
    const std::string before = Bytes(ChunkPath(100, 100));
    for (int i = 1; i < 6; ++i)
        world->SetBlockFromUser(100 + i, 20, 101, MakeRef<BlockGlass>());
    {
        ScopedFileFault full(FileStep::Write, ENOSPC);
        EXPECT_FALSE(world->DestroyChunk(100, 0, 100));
        EXPECT_TRUE(world->IsHeld({100, 0, 100}));
        EXPECT_EQ(world->GetChunk(100, 0, 100), &chunk);
        // Later unload passes leave the held chunk alone: no write is even tried.
        for (int pass = 0; pass < 5; ++pass)
            EXPECT_FALSE(world->DestroyChunk(100, 0, 100));
        EXPECT_EQ(engine::FileFaults::Failed(), 1);
        EXPECT_FALSE(world->SaveAll());
        EXPECT_EQ(Bytes(ChunkPath(100, 100)), before);
        EXPECT_EQ(Serialization::UnsavedFiles(), std::vector<fs::path>{ChunkPath(100, 100)});
    }
    const std::string log = Log();
    EXPECT_EQ(Count(log, "not saved: cannot write " + ChunkPath(100, 100).string()), 1);
    EXPECT_EQ(Count(log, "chunk (100, 0, 100) could not be saved"), 1);

    // Space is back: the next save of the world writes all six, and the chunk may go.
    EXPECT_TRUE(world->SaveAll());
    EXPECT_FALSE(world->IsHeld({100, 0, 100}));
    EXPECT_TRUE(Serialization::UnsavedFiles().empty());
    EXPECT_TRUE(world->DestroyChunk(100, 0, 100));
    EXPECT_EQ(Glass(AddChunk(100, 100)), 6);
}

TEST_F(FailingDiskTest, AtMostSixtyFourChunksAreHeldAndTheRestAreReportedLost) {
    ScopedFileFault readOnly(FileStep::Open, EROFS, ".tmp");
    const int total = static_cast<int>(World::maxHeldChunks) + 2;
    for (int i = 0; i < total; ++i)
        EditedChunk(1000 + 10 * i, 0, 1);
    for (int i = 0; i < total; ++i)
        world->DestroyChunk(1000 + 10 * i, 0, 0);
    EXPECT_EQ(world->HeldCount(), World::maxHeldChunks);
    EXPECT_EQ(world->chunks.size(), World::maxHeldChunks);
    EXPECT_EQ(world->LostChunks().size(), 2u);
    EXPECT_EQ(Serialization::UnsavedFiles().size(), static_cast<std::size_t>(total));
    EXPECT_EQ(Count(Log(), "its edits since the last save are lost"), 2);
}

TEST_F(FailingDiskTest, AnUnreadableFileIsLeftAloneAndMovedAsideBeforeTheFirstWrite) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> same; // the original, wherever it is now
    };
    auto isFolder = [](const fs::path& p) {
        return fs::is_directory(p);
    };
    auto isPipe = [](const fs::path& p) {
        return fs::is_fifo(fs::symlink_status(p));
    };
    auto isZeroLink = [](const fs::path& p) {
        return fs::is_symlink(p) && fs::read_symlink(p) == "/dev/zero";
    };
    auto isHuge = [](const fs::path& p) {
        return fs::file_size(p) == (std::uintmax_t{65} << 20);
    };
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, isFolder},
        {"a named pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, isPipe},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         isZeroLink},
        {"a huge file",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary).put('x');
             fs::resize_file(p, std::uintmax_t{65} << 20); // sparse: no disk used
         },
         isHuge},
    };
    int x = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 10;
        const fs::path file = ChunkPath(x, 0);
        c.make(file);
        const auto started = std::chrono::steady_clock::now();
        Chunk& chunk = AddChunk(x, 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(Count(Log(), file.string() + " cannot be read"), 1);
        // Nothing changed, nothing written: the original stays where it is.
        EXPECT_TRUE(world->SaveAll());
        EXPECT_TRUE(c.same(file));
        // It could not be kept aside: the chunk is held like a failed save, the original stays.
        world->SetBlockFromUser(x + 1, 20, 1, MakeRef<BlockGlass>());
        {
            ScopedFileFault cannotMove(FileStep::Rename, EIO, ".unreadable");
            EXPECT_FALSE(world->DestroyChunk(x, 0, 0));
            EXPECT_TRUE(c.same(file));
        }
        // Now it moves aside, untouched, and the chunk's edit takes its place.
        EXPECT_TRUE(world->SaveAll());
        fs::path aside = file;
        aside += ".unreadable";
        EXPECT_TRUE(c.same(aside));
        EXPECT_EQ(Glass(chunk), 1);
        EXPECT_TRUE(world->DestroyChunk(x, 0, 0));
        EXPECT_EQ(Glass(AddChunk(x, 0)), 1);
    }

    // A card that fails mid-read: same path, with the bytes left as they were.
    const fs::path file = ChunkPath(300, 0);
    ASSERT_TRUE(Serialization::SaveChunk(EditedChunk(300, 0, 3)));
    world->DestroyChunk(300, 0, 0);
    const std::string stored = Bytes(file);
    {
        ScopedFileFault failingCard(FileStep::Read, EIO, "300,0,0.bin");
        EXPECT_EQ(Glass(AddChunk(300, 0)), 0);
    }
    EXPECT_EQ(Bytes(file), stored);
    EXPECT_TRUE(engine::IsKeptUntilSetAside(file));
}

TEST_F(FailingDiskTest, AFileThatIsThereButUnusableNeverFallsBackToThePreset) {
    auto blocks = [](const Chunk& chunk) {
        return std::count_if(chunk.blocks.begin(), chunk.blocks.end(),
                             [](const auto& block) { return block != nullptr; });
    };
    // The start area has a preset; with no file it is what the chunk gets.
    EXPECT_GT(blocks(AddChunk(0, 10)), 0);
    world->DestroyChunk(0, 0, 10);
    fs::remove(ChunkPath(0, 10));
    WriteText(ChunkPath(0, 10), "damaged");
    EXPECT_EQ(blocks(AddChunk(0, 10)), 0);
    world->DestroyChunk(0, 0, 10);
    fs::remove_all(ChunkPath(0, 10));
    fs::create_directories(ChunkPath(0, 10));
    EXPECT_EQ(blocks(AddChunk(0, 10)), 0);
}

TEST_F(FailingDiskTest, ADamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
    const fs::path file = ChunkPath(400, 0);
    WriteText(file, "damaged");
    for (int n = 0; n <= 999; ++n)
        WriteText(fs::path(file.string() + (n ? fmt::format(".bad.{}", n) : std::string(".bad"))),
                  "old");
    Chunk& chunk = AddChunk(400, 0);
    EXPECT_EQ(Count(Log(), "cannot be kept aside"), 1);
    world->SetBlockFromUser(401, 20, 1, MakeRef<BlockGlass>());
    EXPECT_FALSE(Serialization::SaveChunk(chunk));
    EXPECT_EQ(Bytes(file), "damaged");
    // Once a name is free again, the damaged file goes there and the edit is saved.
    fs::remove(file.string() + ".bad.7");
    EXPECT_TRUE(Serialization::SaveChunk(chunk));
    EXPECT_EQ(Bytes(file.string() + ".bad.7"), "damaged");
}

TEST_F(FailingDiskTest, WritesNeverLeaveTheDataFolder) {
    const fs::path outside = root / "elsewhere";
    fs::create_directories(outside);
    const fs::path victim = outside / "victim";
    WriteText(victim, "precious");
    // A link at the fixed temporary names of earlier versions and at a world's folder.
    Chunk& chunk = EditedChunk(500, 0, 1);
    fs::create_symlink(victim, ChunkPath(500, 0).string() + ".tmp");
    fs::create_symlink(victim, Folder() / "creature.bin.tmp");
    const fs::path prefs = engine::Paths::PreferenceFile();
    fs::create_symlink(victim, prefs.string() + ".tmp");
    fs::create_symlink(victim, prefs);
    EXPECT_TRUE(Serialization::SaveChunk(chunk));
    EXPECT_TRUE(Serialization::SaveCreatures(
        {std::make_shared<Dragon>(Creature::CreatureType::BlueDragon)}, *world));
    EXPECT_TRUE(Serialization::SavePrefs());
    EXPECT_EQ(Bytes(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(prefs));

    fs::create_symlink(outside, Folder().parent_path().parent_path() / "linked");
    world->worldName = "linked";
    EXPECT_FALSE(Serialization::SaveChunk(EditedChunk(510, 0, 1)));
    EXPECT_EQ(Count(Log(), "it lies outside"), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
}

TEST_F(FailingDiskTest, NamesThatDifferOnlyInUnsafeCharactersKeepFoldersOfTheirOwn) {
    std::set<fs::path> folders;
    for (const char* name : {"kids/world", "kids:world", "kids_world", "kids\\world"})
        folders.insert(Serialization::SaveLocation(name));
    EXPECT_EQ(folders.size(), 4u);
    EXPECT_EQ(Serialization::SaveLocation("kids_world").parent_path().filename(), "kids_world");

    // Long names are cut at a character boundary, and two that share the cut part still differ.
    std::string dragons;
    for (int i = 0; i < 100; ++i)
        dragons += "龙"; // three bytes each
    const fs::path first = Serialization::SaveLocation(dragons + "a").parent_path().filename();
    const fs::path second = Serialization::SaveLocation(dragons + "b").parent_path().filename();
    EXPECT_NE(first, second);
    const std::string cut = first.string().substr(0, first.string().rfind('-'));
    EXPECT_EQ(cut.size() % 3, 0u);
    EXPECT_EQ(dragons.compare(0, cut.size(), cut), 0);
}

TEST_F(FailingDiskTest, AWorldFolderThatCannotBeMadeIsReportedOnce) {
    world->worldName = "new world";
    ScopedFileFault readOnly(FileStep::MakeFolder, EROFS, "new world");
    Chunk& chunk = EditedChunk(600, 0, 1);
    for (int save = 0; save < 3; ++save)
        EXPECT_FALSE(world->SaveAll());
    EXPECT_EQ(Count(Log(), "cannot create the world folder"), 1);
    EXPECT_EQ(Glass(chunk), 1);
}

TEST_F(FailingDiskTest, SpecialFilesAsPreferencesOrScriptAreRefusedAtOnce) {
    const fs::path config = engine::Paths::PreferenceFile().parent_path();
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"a named pipe",
         [](const fs::path& p) {
             ::mkfifo(p.c_str(), 0644);
         }},
        {"a link to /dev/zero",
         [](const fs::path& p) {
             fs::create_symlink("/dev/zero", p);
         }},
        {"a huge file",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary).put('x');
             fs::resize_file(p, std::uintmax_t{17} << 20);
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path prefs = config / ("prefs" + std::to_string(round) + ".txt");
        const fs::path script = root / ("script" + std::to_string(round++) + ".txt");
        c.make(prefs);
        c.make(script);
        engine::PreferenceStore store(prefs);
        EXPECT_FALSE(store.HasKey("Quality"));
        store.SetInt("Quality", 2);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(engine::PreferenceStore(prefs).GetInt("Quality"), 2);
        EXPECT_TRUE(fs::exists(fs::symlink_status(prefs.string() + ".unreadable")));
        std::string error;
        EXPECT_FALSE(InputScript::Load(script.string(), error));
        EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    }
}

} // namespace
