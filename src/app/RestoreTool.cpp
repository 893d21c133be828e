/*
 * Lists, makes and applies the restore points of one world from the command line. RunRestoreTool
 * checks the words first, then locks the data folder, finishes an interrupted restore and clears
 * unfinished points, and only then calls List, Make or Apply. The lock is a local that lives until
 * the chosen command has returned. Wrong words exit with 2, other failures go through Fail and
 * exit with 1, and success is 0.
 */
#include "RestoreTool.h"

#include "engine/core/FolderLock.h"
#include "engine/core/Paths.h"
#include "game/RestoreTimeWords.h"
#include "persistence/RestorePoints.h"
#include "persistence/Serialization.h"
#include "persistence/WorldRestore.h"
#include "persistence/WorldSwap.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <set>
#include <utility>

namespace app {
namespace {

constexpr const char* kUsage =
    "usage: hatchling [--data-dir DIR] restore list | restore make | restore apply N\n";
constexpr const char* kWorldName = "world2";

int Fail(const std::string& message) {
    std::fprintf(stderr, "hatchling restore: %s\n", message.c_str());
    return 1;
}

// Bytes on disk, a file shared by several points counted once.
std::uintmax_t Room(const std::vector<RestorePoint>& points) {
    // Device and inode together name a file on disk, and hard links to it share both, so a second
    // insert fails and adds nothing. Two points sharing a 10 KiB file, each with 2 KiB of its own,
    // take 14 KiB, not 24.
    std::set<std::pair<dev_t, ino_t>> seen;
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const RestorePoint& point : points)
        for (std::filesystem::recursive_directory_iterator it(point.folder, error), end;
             !error && it != end; it.increment(error)) {
            // lstat does not follow links, and S_ISREG leaves out folders and links, so only real
            // file contents are added up.
            struct stat info {};
            if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                seen.insert({info.st_dev, info.st_ino}).second)
                bytes += static_cast<std::uintmax_t>(info.st_size);
        }
    return bytes;
}

void PrintPoint(int number, const RestorePoint& point, std::int64_t now) {
    const bool picture = std::filesystem::exists(point.Picture());
    std::printf("%3d  %-18s %3d files  %-10s at (%.1f, %.1f, %.1f)  [%s]\n", number,
                RestoreTimeWords::Describe(point.time, now).c_str(), point.fileCount,
                picture ? "picture" : "no picture", point.position.x, point.position.y,
                point.position.z, point.id.c_str());
}

int List(RestorePoints& points) {
    const auto list = points.List();
    // Read once, so that the ages of all points are told from the same moment.
    const std::int64_t now = WorldRestore::Now();
    std::printf("restore points of the world \"%s\" in %s: %zu, newest first, %.1f KiB in all\n",
                kWorldName, points.folder().c_str(), list.size(),
                static_cast<double>(Room(list)) / 1024.0);
    for (std::size_t i = 0; i < list.size(); ++i)
        PrintPoint(static_cast<int>(i + 1), list[i], now);
    return 0;
}

int Make(RestorePoints& points, const std::filesystem::path& world) {
    auto made = points.Make(WorldRestore::PresentState(world, kWorldName));
    if (!made.point)
        return Fail("no restore point made: " + made.error);
    std::printf("made the restore point %s: %d files (%d shared with the point before, %d "
                "copied)\n",
                made.point->id.c_str(), made.point->fileCount, made.linked, made.copied);
    return 0;
}

// The number counts in a list read afresh, newest first, so it shifts when a point is added: after
// `restore make`, the former point 1 is point 2. A successful apply adds a point as well.
int Apply(RestorePoints& points, const std::filesystem::path& world, const std::string& which) {
    const auto list = points.List();
    int number = 0;
    auto [end, error] = std::from_chars(which.data(), which.data() + which.size(), number);
    // Refuses text with anything after the digits, such as "2x", as well as 0, negative numbers
    // and numbers past the end: with three points, 4 fails.
    if (error != std::errc() || end != which.data() + which.size() || number < 1 ||
        number > static_cast<int>(list.size()))
        return Fail(fmt::format("no restore point {} (there are {}; see restore list)", which,
                                list.size()));
    // Refers into the local list, which stays unchanged while the restore adds its own point to
    // the store.
    const RestorePoint& target = list[static_cast<std::size_t>(number - 1)];
    auto outcome = WorldRestore::Run(points, target, WorldRestore::PresentState(world, kWorldName));
    if (!outcome.ok)
        return Fail("the world was not restored: " + outcome.error);
    std::printf("restored the world \"%s\" to point %d (%s, %s); the state before is kept as "
                "the point %s\n",
                kWorldName, number,
                RestoreTimeWords::Describe(target.time, WorldRestore::Now()).c_str(),
                target.id.c_str(), outcome.undoPoint->id.c_str());
    return 0;
}

} // namespace

int RunRestoreTool(const std::vector<std::string>& words) {
    // The counts are exact, so `restore list x` prints the usage, and words[2] is read below only
    // when it exists.
    const bool list = words.size() == 2 && words[1] == "list";
    const bool make = words.size() == 2 && words[1] == "make";
    const bool apply = words.size() == 3 && words[1] == "apply";
    if (!list && !make && !apply) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The game (or another restore) replacing files while these are read would mix two states.
    engine::FolderLock::Failure failure;
    auto lock = engine::FolderLock::Acquire(engine::Paths::DataFolder(), failure);
    // Any failure to lock ends the tool, while the game itself goes on when the folder is merely
    // unlockable.
    if (!lock)
        return Fail(failure.heldElsewhere
                        ? "the game (or another restore) is using " +
                              engine::Paths::DataFolder().string() + "; close it first"
                        : failure.message);
    const std::filesystem::path world = Serialization::SaveLocation(kWorldName);
    // A restore the game was interrupted in is finished (or undone) before anything is read.
    WorldSwap::RecoverAll(world.parent_path().parent_path());
    RestorePoints points(engine::Paths::DataFolder(), kWorldName);
    // Before any listing, so that leftovers neither show up nor take a number.
    points.RemoveUnfinished();
    if (list)
        return List(points);
    if (make)
        return Make(points, world);
    return Apply(points, world, words[2]);
}

} // namespace app
