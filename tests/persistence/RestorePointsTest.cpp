// Restore points: what a point holds, what a restore brings back, sharing, pruning, damaged
// folders, and interrupted makes and swaps.

#include "persistence/RestorePoints.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/FileFaults.h"
#include "engine/core/FileTree.h"
#include "persistence/RestorePruning.h"
#include "persistence/SaveFixture.h"
#include "persistence/WorldRestore.h"
#include "persistence/WorldSwap.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <random>

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

class RestorePointsTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        worldFolder = Folder().parent_path();
        points.emplace(engine::Paths::DataFolder(), world->worldName);
    }

    void Write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(engine::WriteFileAtomically(worldFolder / name, text));
    }
    Files Contents(const fs::path& folder) const {
        Files files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = ReadText(entry.path());
        return files;
    }
    static std::string ReadText(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    RestorePointRequest Present(std::int64_t time = 1'700'000'000) const {
        RestorePointRequest request = WorldRestore::PresentState(worldFolder, world->worldName);
        request.time = time;
        return request;
    }
    void SetPosition(glm::vec3 at) { Serialization::SavePlayerPos(*world, at.x, at.y, at.z); }
    RestorePoint MakePoint(std::int64_t time = 1'700'000'000) {
        auto made = points->Make(Present(time));
        EXPECT_TRUE(made.point) << made.error;
        return *made.point;
    }

    // A point of a house at (1, 2, 3); then the world wrecked, dragons added and the player at
    // (4, 5, 6), all saved.
    RestorePoint HouseThenWreck() {
        Write("0,0,10.bin", "house");
        SetPosition({1.0f, 2.0f, 3.0f});
        const RestorePoint house = MakePoint(1'700'000'000);
        Write("0,0,10.bin", "wrecked");
        Write("creature.bin", "dragons");
        SetPosition({4.0f, 5.0f, 6.0f});
        engine::Preferences::Save();
        return house;
    }

    fs::path worldFolder;
    std::optional<RestorePoints> points;
};

TEST_F(RestorePointsTest, RestoreBringsBackExactlyTheFilesAndPositionAndLeavesUnlocksAlone) {
    Write("0,0,10.bin", "house");
    Write("10,0,10.bin", "garden");
    Write("creature.bin", "dragons");
    SetPosition({1.5f, 20.25f, -3.0f});
    const RestorePoint house = MakePoint();
    const Files before = Contents(worldFolder);

    Write("0,0,10.bin", "wrecked");
    fs::remove(worldFolder / "10,0,10.bin");
    Write("-10,0,0.bin", "new chunk");
    Write("creature.bin", "moved dragons");
    SetPosition({50.0f, 30.0f, 50.0f});
    engine::Preferences::SetInt("Stone", 1);
    engine::Preferences::SetInt("basicvideos", 4);

    auto outcome = WorldRestore::Run(*points, house, Present(1'700'000'100));
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(Contents(worldFolder), before);
    EXPECT_EQ(Serialization::GetPlayerPos(*world), glm::vec3(1.5f, 20.25f, -3.0f));
    EXPECT_EQ(engine::Preferences::GetInt("Stone"), 1);
    EXPECT_EQ(engine::Preferences::GetInt("basicvideos"), 4);
    // Nothing is left beside the world's folder.
    EXPECT_FALSE(fs::exists(WorldSwap::Restoring(worldFolder)));
    EXPECT_FALSE(fs::exists(WorldSwap::Old(worldFolder)));
    EXPECT_FALSE(fs::exists(WorldSwap::JournalFile(worldFolder)));
    // And the restored world reads back through the save files as ever.
    engine::Preferences::Reset();
    EXPECT_EQ(Serialization::GetPlayerPos(*world), glm::vec3(1.5f, 20.25f, -3.0f));
}

TEST_F(RestorePointsTest, ARestoreIsUndoneByThePointItMade) {
    const RestorePoint house = HouseThenWreck();
    const Files wrecked = Contents(worldFolder);

    auto restored = WorldRestore::Run(*points, house, Present(1'700'000'100));
    ASSERT_TRUE(restored.ok) << restored.error;
    ASSERT_TRUE(restored.undoPoint);
    EXPECT_EQ(points->List().front().id, restored.undoPoint->id);
    auto undone = WorldRestore::Run(*points, *restored.undoPoint, Present(1'700'000'200));
    ASSERT_TRUE(undone.ok) << undone.error;
    EXPECT_EQ(Contents(worldFolder), wrecked);
    EXPECT_EQ(Serialization::GetPlayerPos(*world), glm::vec3(4.0f, 5.0f, 6.0f));
}

TEST_F(RestorePointsTest, UnchangedFilesAreSharedAndChangingTheWorldNeverChangesAPoint) {
    Write("0,0,0.bin", "same");
    Write("0,0,10.bin", "first");
    const RestorePoint first = MakePoint(1'700'000'000);
    Write("0,0,10.bin", "second");
    auto made = points->Make(Present(1'700'000'060));
    ASSERT_TRUE(made.point) << made.error;
    EXPECT_EQ(made.linked + made.copied, 2);
    EXPECT_EQ(made.copied, 1 + (made.linked == 0 ? 1 : 0));
    struct stat shared {};
    ASSERT_EQ(::stat((made.point->WorldFiles() / "0,0,0.bin").c_str(), &shared), 0);
    if (made.linked == 1) {
        EXPECT_EQ(shared.st_nlink, 2u);
    }

    // Replaced the atomic way, and overwritten in place: the points keep what they had.
    Write("0,0,0.bin", "changed");
    std::ofstream(worldFolder / "0,0,10.bin", std::ios::binary | std::ios::trunc) << "in place";
    EXPECT_EQ(ReadText(first.WorldFiles() / "0,0,0.bin"), "same");
    EXPECT_EQ(ReadText(made.point->WorldFiles() / "0,0,0.bin"), "same");
    EXPECT_EQ(ReadText(first.WorldFiles() / "0,0,10.bin"), "first");
    EXPECT_EQ(ReadText(made.point->WorldFiles() / "0,0,10.bin"), "second");
}

TEST_F(RestorePointsTest, OnlyTheWorldsOwnFilesAreKept) {
    Write("0,0,10.bin", "chunk");
    Write("creature.bin", "dragons");
    Write("0,0,20.bin.bad", "damaged");
    Write("notes.txt", "not ours");
    const RestorePoint point = MakePoint();
    EXPECT_EQ(Contents(point.WorldFiles()),
              (Files{{"0,0,10.bin", "chunk"}, {"creature.bin", "dragons"}}));
}

TEST_F(RestorePointsTest, AnUnchangedWorldMakesNoNewPointWhenAskedToSkip) {
    Write("0,0,10.bin", "chunk");
    MakePoint(1'700'000'000);
    RestorePointRequest again = Present(1'700'000'060);
    again.skipIfUnchanged = true;
    EXPECT_TRUE(points->Make(again).unchanged);
    Write("0,0,10.bin", "edited");
    EXPECT_TRUE(points->Make(again).point);
    EXPECT_EQ(points->List().size(), 2u);
}

TEST(RestorePruning, KeepsTheLastTenAndTheNewestOfEachOfTheLastSevenDays) {
    // Noon on a day, so that local time zones of a few hours keep each point on its own day.
    const std::int64_t day = 86'400, now = 1'700'000'000 / day * day + day / 2;
    std::vector<RestorePruning::Entry> entries;
    // Twelve points today, an hour apart (the two oldest of them fall out of the last ten),
    // then two a day for the nine days before.
    for (int i = 0; i < 12; ++i)
        entries.push_back({"today" + std::to_string(i), now - i * 60});
    for (int d = 1; d <= 9; ++d)
        for (int k = 0; k < 2; ++k)
            entries.push_back(
                {"day" + std::to_string(d) + "-" + std::to_string(k), now - d * day - k * 60});
    std::vector<std::string> expected = {"today10", "today11"};
    for (int d = 1; d <= 9; ++d) {
        if (d >= 7)
            expected.push_back("day" + std::to_string(d) + "-0");
        expected.push_back("day" + std::to_string(d) + "-1");
    }
    EXPECT_EQ(RestorePruning::ToRemove(entries, now), expected);

    // The point being restored stays, however old.
    auto withProtected = RestorePruning::ToRemove(entries, now, "day9-1");
    EXPECT_EQ(std::count(withProtected.begin(), withProtected.end(), "day9-1"), 0);
    // The newest stays even when it is the only one, far in the past.
    std::vector<RestorePruning::Entry> lone = {{"old", now - 100 * day}};
    EXPECT_TRUE(RestorePruning::ToRemove(lone, now).empty());
}

TEST_F(RestorePointsTest, MakingAPointPrunesTheFolder) {
    Write("0,0,10.bin", "chunk");
    const std::int64_t start = 1'700'000'000;
    for (int i = 0; i < 13; ++i)
        MakePoint(start + i * 60);
    auto list = points->List();
    EXPECT_EQ(list.size(), 10u); // all on one day (or two, around midnight), so the last ten
    EXPECT_EQ(list.front().time, start + 12 * 60);
}

TEST_F(RestorePointsTest, DamagedAndForeignFoldersAreSkippedAndNeverFollowed) {
    Write("0,0,10.bin", "chunk");
    const RestorePoint good = MakePoint(1'700'000'000);
    const fs::path folder = points->folder();
    // A point whose description is garbage, one of another world, a loose file, and a link to
    // a complete point outside the data folder.
    fs::create_directories(folder / "garbage/world");
    WriteText(folder / "garbage/point.txt", "\x01\x02 not a point");
    fs::copy(good.folder, folder / "elsewhere", fs::copy_options::recursive);
    std::string info = ReadText(good.folder / "point.txt");
    info.replace(info.find("world=world2"), 12, "world=other");
    WriteText(folder / "elsewhere/point.txt", info);
    WriteText(folder / "stray.txt", "x");
    const fs::path outside = root / "outside-point";
    fs::copy(good.folder, outside, fs::copy_options::recursive);
    fs::create_directory_symlink(outside, folder / "20991231-000000");

    auto list = points->List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().id, good.id);
    const std::string log = Log();
    for (const char* name : {"garbage", "elsewhere", "stray.txt", "20991231-000000"})
        EXPECT_NE(log.find(std::string(name) + " is not a restore point"), std::string::npos)
            << name;

    // Pruning and removing leave them, and what a link points at, alone.
    for (int i = 1; i <= 12; ++i)
        MakePoint(1'700'000'000 + i);
    RestorePoint linked;
    linked.id = "20991231-000000";
    linked.folder = folder / linked.id;
    EXPECT_FALSE(points->Remove(linked));
    EXPECT_TRUE(fs::exists(outside / "point.txt"));
    EXPECT_TRUE(fs::exists(folder / "garbage/point.txt"));
}

TEST_F(RestorePointsTest, ADamagedPointIsRefusedAndTheWorldStaysAsItWas) {
    Write("0,0,10.bin", "house");
    Write("creature.bin", "dragons");
    const RestorePoint house = MakePoint(1'700'000'000);
    Write("0,0,10.bin", "wrecked");
    const Files wrecked = Contents(worldFolder);
    fs::remove(house.WorldFiles() / "creature.bin");
    auto outcome = WorldRestore::Run(*points, house, Present(1'700'000'100));
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("damaged"), std::string::npos) << outcome.error;
    EXPECT_EQ(Contents(worldFolder), wrecked);
}

// The swap interrupted after each of its steps: start-up finishes it once the copy is complete
// (journal written), and undoes it before.
TEST_F(RestorePointsTest, AnInterruptedSwapIsFinishedOrUndoneAtStartUp) {
    Write("0,0,10.bin", "house");
    SetPosition({1.0f, 2.0f, 3.0f});
    const RestorePoint house = MakePoint();
    const Files houseFiles = Contents(house.WorldFiles());
    Write("0,0,10.bin", "wrecked");
    const Files wreckedFiles = Contents(worldFolder);
    const fs::path saves = worldFolder.parent_path();

    enum class Stop { CopyHalfDone, CopyDone, JournalWritten, OldMovedAside, SwappedIn };
    struct Case {
        Stop stop;
        bool restored;
    };
    for (Case c : {Case{Stop::CopyHalfDone, false}, Case{Stop::CopyDone, false},
                   Case{Stop::JournalWritten, true}, Case{Stop::OldMovedAside, true},
                   Case{Stop::SwappedIn, true}}) {
        SCOPED_TRACE(static_cast<int>(c.stop));
        fs::remove_all(worldFolder);
        fs::create_directories(worldFolder);
        Write("0,0,10.bin", "wrecked");
        SetPosition({9.0f, 9.0f, 9.0f});
        engine::Preferences::Save();
        // Replay the swap's steps by hand up to the stop.
        const fs::path restoring = WorldSwap::Restoring(worldFolder);
        fs::create_directory(restoring);
        WriteText(restoring / "0,0,10.bin", c.stop == Stop::CopyHalfDone ? "hou" : "house");
        if (c.stop >= Stop::JournalWritten)
            WriteText(WorldSwap::JournalFile(worldFolder),
                      "world=world2\npoint=" + house.id + "\nx=1\ny=2\nz=3\n");
        if (c.stop >= Stop::OldMovedAside)
            fs::rename(worldFolder, WorldSwap::Old(worldFolder));
        if (c.stop >= Stop::SwappedIn)
            fs::rename(restoring, worldFolder);
        // The next start.
        engine::Preferences::Reset();
        WorldSwap::RecoverAll(saves);
        EXPECT_EQ(Contents(worldFolder), c.restored ? houseFiles : wreckedFiles);
        EXPECT_EQ(Serialization::GetPlayerPos(*world),
                  c.restored ? glm::vec3(1.0f, 2.0f, 3.0f) : glm::vec3(9.0f, 9.0f, 9.0f));
        for (const fs::path& left :
             {restoring, WorldSwap::Old(worldFolder), WorldSwap::JournalFile(worldFolder)})
            EXPECT_FALSE(fs::exists(left)) << left;
    }
}

// A disk that refuses one step of making a point: no point, nothing half made, the world as
// it was.
TEST_F(RestorePointsTest, AMakeRefusedAtAnyStepLeavesNoPointAndTheWorldAlone) {
    Write("0,0,10.bin", "house");
    Write("creature.bin", "dragons");
    MakePoint(1'700'000'000);
    Write("0,0,10.bin", "more house");
    const Files before = Contents(worldFolder);
    using engine::FileStep;
    struct Case {
        FileStep step;
        const char* pathPart;
    };
    for (Case c : {Case{FileStep::MakeFolder, "restorePoints"}, Case{FileStep::Open, ".tmp/world"},
                   Case{FileStep::Read, "voxelGameSaves"}, Case{FileStep::Write, ".tmp/world"},
                   Case{FileStep::Sync, "0,0,10.bin"}, Case{FileStep::Write, "picture.png"},
                   Case{FileStep::Write, "point.txt"}, Case{FileStep::Sync, "point.txt"},
                   Case{FileStep::Rename, ".tmp"}}) {
        SCOPED_TRACE(std::string(c.pathPart) + " " + std::to_string(static_cast<int>(c.step)));
        RestorePointRequest request = Present(1'700'000'060);
        request.picture = engine::Image(64, 36, {200, 100, 50, 255});
        {
            engine::ScopedFileFault fault(c.step, ENOSPC, c.pathPart);
            auto made = points->Make(request);
            EXPECT_FALSE(made.point);
            EXPECT_FALSE(made.error.empty());
        }
        EXPECT_EQ(points->List().size(), 1u);
        for (const auto& entry : fs::directory_iterator(points->folder()))
            EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
        EXPECT_EQ(Contents(worldFolder), before);
    }
    // And with the disk well again, the next point is made.
    RestorePointRequest request = Present(1'700'000'120);
    request.picture = engine::Image(64, 36, {200, 100, 50, 255});
    auto made = points->Make(request);
    ASSERT_TRUE(made.point) << made.error;
    EXPECT_TRUE(fs::exists(made.point->Picture()));
}

// A disk that refuses one step of a restore: the restore fails and the world is the one before,
// whole, with nothing left beside it.
TEST_F(RestorePointsTest, ARestoreRefusedAtAnyStepLeavesTheWorldAsItWas) {
    const RestorePoint house = HouseThenWreck();
    const Files wrecked = Contents(worldFolder);
    using engine::FileStep;
    struct Case {
        FileStep step;
        const char* pathPart;
        int times;
    };
    for (Case c :
         {Case{FileStep::Write, "restorePoints", -1},
          Case{FileStep::MakeFolder, "world2.restoring", -1},
          Case{FileStep::Open, "world2.restoring", -1}, Case{FileStep::Read, "restorePoints", -1},
          Case{FileStep::Write, "world2.restoring", -1},
          Case{FileStep::Sync, "world2.restoring", -1},
          Case{FileStep::Write, "world2.restore.", -1}, Case{FileStep::Rename, "world2.old", 1},
          Case{FileStep::Rename, "world2.restoring", 1}}) {
        SCOPED_TRACE(std::string(c.pathPart) + " " + std::to_string(static_cast<int>(c.step)));
        {
            engine::ScopedFileFault fault(c.step, EIO, c.pathPart, c.times);
            EXPECT_FALSE(WorldRestore::Run(*points, house, Present(1'700'000'100)).ok);
        }
        engine::Preferences::Reset();
        WorldSwap::RecoverAll(worldFolder.parent_path());
        EXPECT_EQ(Contents(worldFolder), wrecked);
        EXPECT_EQ(Serialization::GetPlayerPos(*world), glm::vec3(4.0f, 5.0f, 6.0f));
        for (const fs::path& left : {WorldSwap::Restoring(worldFolder), WorldSwap::Old(worldFolder),
                                     WorldSwap::JournalFile(worldFolder)})
            EXPECT_FALSE(fs::exists(left)) << left;
    }
}

// A process making points, or restoring them, killed at a random moment: afterwards (with the
// start-up steps run) there are only complete points and the world is whole, either the one
// before or the one restored.
TEST_F(RestorePointsTest, KilledAtRandomLeavesOnlyWholePointsAndAWholeWorld) {
    for (int i = 0; i < 20; ++i)
        Write(fmt::format("{},0,0.bin", i * 10), std::string(4000 + i, 'a' + i % 26));
    const RestorePoint original = MakePoint(1'700'000'000);
    const Files originalFiles = Contents(original.WorldFiles());
    for (int i = 0; i < 20; ++i)
        Write(fmt::format("{},0,0.bin", i * 10), std::string(3000 + i, 'A' + i % 26));
    const Files changedFiles = Contents(worldFolder);
    engine::Preferences::Save();

    int restored = 0;
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> pause(0, 100000); // microseconds
    for (int round = 0; round < 12; ++round) {
        const bool restoring = round % 2 == 1;
        // Every other restoring round waits for one whole restore first, so that the swap is
        // certainly reached; the others are killed anywhere from the start.
        const int waitFor = round % 4 == 1 ? 1 : 0;
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            RestorePoints mine(engine::Paths::DataFolder(), "world2");
            for (int n = 0;; ++n) {
                if (restoring)
                    WorldRestore::Run(mine, original, Present(1'700'001'000 + n));
                else
                    mine.Make(Present(1'700'001'000 + n), original.id);
                const char tick = 1;
                (void)!::write(done[1], &tick, 1);
            }
        }
        ::close(done[1]);
        for (int wait = waitFor; wait > 0; --wait) {
            char tick = 0;
            ASSERT_EQ(::read(done[0], &tick, 1), 1);
        }
        ::usleep(static_cast<useconds_t>(pause(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(done[0]);

        engine::Preferences::Reset();
        WorldSwap::RecoverAll(worldFolder.parent_path());
        points->RemoveUnfinished();
        const Files now = Contents(worldFolder);
        restored += now == originalFiles ? 1 : 0;
        ASSERT_TRUE(now == originalFiles || now == changedFiles) << "round " << round;
        for (const RestorePoint& point : points->List()) {
            const Files held = Contents(point.WorldFiles());
            ASSERT_TRUE(held == originalFiles || held == changedFiles) << point.id;
        }
        for (const auto& entry : fs::directory_iterator(points->folder()))
            ASSERT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
        // Put the changed world back for the next round.
        if (now != changedFiles) {
            for (const auto& [name, text] : changedFiles)
                Write(name, text);
        }
    }
    EXPECT_GE(restored, 3);
}

} // namespace
