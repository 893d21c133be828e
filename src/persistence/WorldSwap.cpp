/*
 * Replaces a world folder with the files of a restore point in steps that a later start can finish
 * or drop. Apply copies the point to a ".restoring" folder beside the world, writes the journal,
 * then renames, with the present world waiting as ".old". The journal divides the two outcomes:
 * with a readable one Recover carries the swap through, without one it discards the copy. Complete
 * comes last and stores the player position before it removes the journal.
 */
#include "persistence/WorldSwap.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/FileTree.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include <fmt/format.h>

#include <charconv>
#include <set>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(fs::path folder, std::string_view suffix) {
    // A path ending in a separator has an empty file name. "saves/Hills/" is cut to "saves/Hills"
    // first, so that the suffix gives "saves/Hills.old" beside the world and not
    // "saves/Hills/.old" inside it.
    if (folder.filename().empty())
        folder = folder.parent_path();
    folder += suffix;
    return folder;
}

fs::path Plain(fs::path folder) {
    return folder.filename().empty() ? folder.parent_path() : folder;
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    // The link itself is looked at, not its target, so a dangling link still counts as something
    // that occupies the name.
    return fs::exists(fs::symlink_status(path, ignored));
}

bool ParseFloat(const std::string& text, float& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text has to be the number: "12.5" is accepted, "12.5m" and an empty value are not.
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

fs::path WorldSwap::Restoring(const fs::path& worldFolder) {
    return WithSuffix(worldFolder, ".restoring");
}
fs::path WorldSwap::Old(const fs::path& worldFolder) {
    return WithSuffix(worldFolder, ".old");
}
fs::path WorldSwap::JournalFile(const fs::path& worldFolder) {
    return WithSuffix(worldFolder, ".restore");
}

bool WorldSwap::CopyPoint(const RestorePoint& point, const fs::path& into, std::string& error) {
    const std::vector<fs::path> files = RestorePoints::WorldFiles(point.WorldFiles());
    std::error_code listing;
    int entries = 0;
    // Counts every entry, whatever its kind, to compare with the filtered list. If the point says
    // 12 and the folder holds 12 entries of which one is no world file, the list has 11 and the
    // point is refused.
    for (fs::directory_iterator it(point.WorldFiles(), listing), end; !listing && it != end;
         it.increment(listing))
        ++entries;
    // Every entry a plain world file, as many as the point says: anything else is damage.
    if (listing || entries != point.fileCount || static_cast<int>(files.size()) != entries) {
        error = fmt::format("the restore point {} is damaged: {} world files of {}", point.id,
                            files.size(), point.fileCount);
        return false;
    }
    if (!engine::tree::MakeFolder(into, error))
        return false;
    for (const fs::path& file : files)
        if (!engine::tree::CopyFile(file, into / file.filename(), error))
            return false;
    // Belongs before the journal is written: once that exists, Recover swaps the copy in without
    // checking it again.
    engine::tree::SyncFolder(into);
    return true;
}

bool WorldSwap::WriteJournal(const fs::path& worldFolder, const Journal& journal) {
    return engine::WriteFileAtomically(
        JournalFile(worldFolder),
        fmt::format("world={}\npoint={}\nx={}\ny={}\nz={}\n", journal.worldName, journal.pointId,
                    journal.position.x, journal.position.y, journal.position.z));
}

std::optional<WorldSwap::Journal> WorldSwap::ReadJournal(const fs::path& worldFolder) {
    std::vector<std::byte> bytes;
    const fs::path file = JournalFile(worldFolder);
    if (!engine::tree::IsPlainFile(file) || !engine::tree::ReadFile(file, bytes))
        return std::nullopt;
    std::istringstream text(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    Journal journal;
    int found = 0;
    for (std::string line; std::getline(text, line);) {
        // Only the first "=" splits the line, so a world named "a=b" comes back whole.
        auto at = line.find('=');
        if (at == std::string::npos)
            continue;
        const std::string key = line.substr(0, at), value = line.substr(at + 1);
        if (key == "world")
            journal.worldName = value, ++found;
        else if (key == "point")
            journal.pointId = value, ++found;
        else if (key.size() == 1 && key[0] >= 'x' && key[0] <= 'z' &&
                 ParseFloat(value, journal.position[key[0] - 'x']))
            ++found;
    }
    // The five are world, point, x, y and z. A journal cut off before its z line gives four and is
    // refused, as is one with a coordinate that does not parse.
    if (found != 5) {
        engine::log::Warning("restore", "{} is damaged; the swap it began is undone",
                             file.string());
        return std::nullopt;
    }
    return journal;
}

bool WorldSwap::Swap(const fs::path& worldFolder, std::string& error) {
    // The folders present tell which steps remain, so Swap can be called again after an
    // interruption. Copy and world: both renames are due. Copy without world: the first is done.
    // World and ".old": only the removal is left. ".old" alone: it goes back to the world's name.
    const fs::path world = Plain(worldFolder), restoring = Restoring(world), old = Old(world);
    if (Exists(restoring)) {
        if (Exists(world)) {
            // An ".old" is a leftover only while the world itself stands. Once the world has been
            // renamed, ".old" is the previous world and must stay until the copy is in place.
            if (Exists(old) && !engine::tree::Remove(old, error))
                return false;
            if (!engine::tree::Rename(world, old, error))
                return false;
        }
        if (!engine::tree::Rename(restoring, world, error))
            return false;
    } else if (!Exists(world) && Exists(old) && !engine::tree::Rename(old, world, error)) {
        return false;
    }
    return !Exists(old) || engine::tree::Remove(old, error);
}

bool WorldSwap::Apply(const RestorePoint& point, const fs::path& worldFolder,
                      const std::string& worldName, std::string& error) {
    const fs::path world = Plain(worldFolder), restoring = Restoring(world);
    // An earlier swap uses the same folder and journal names, so it is finished, with its
    // position, before this one begins.
    if (auto pending = Recover(world))
        Complete(world, *pending);
    if (Exists(restoring) && !engine::tree::Remove(restoring, error))
        return false;
    if (!CopyPoint(point, restoring, error)) {
        // The clean-up gets a string of its own so that the caller still sees why the copy failed.
        std::string ignored;
        engine::tree::Remove(restoring, ignored);
        return false;
    }
    // Written after the whole copy and before the first rename: an interruption before this point
    // discards the copy, one after it lets Recover finish the swap.
    if (!WriteJournal(world, {worldName, point.id, point.position})) {
        error = "cannot write " + JournalFile(world).string();
        std::string ignored;
        engine::tree::Remove(restoring, ignored);
        return false;
    }
    if (Swap(world, error))
        return true;
    // A rename refused: put the world back as it was and forget the swap. Only if even that
    // fails does the journal stay, and the next start-up finishes the swap.
    std::string ignored;
    const fs::path old = Old(world);
    // This is the case where the first rename went through and the second did not.
    if (!Exists(world) && Exists(old))
        engine::tree::Rename(old, world, ignored);
    if (Exists(world)) {
        engine::tree::Remove(restoring, ignored);
        std::error_code removed;
        fs::remove(JournalFile(world), removed);
    }
    return false;
}

bool WorldSwap::Complete(const fs::path& worldFolder, const Journal& journal) {
    const std::string key = "Player" + journal.worldName;
    engine::Preferences::SetFloat(key + "x", journal.position.x);
    engine::Preferences::SetFloat(key + "y", journal.position.y);
    engine::Preferences::SetFloat(key + "z", journal.position.z);
    // The position must be saved before the journal goes, since the journal is the only record
    // that it is still due. After a failure the journal stays, and RecoverAll can repeat these
    // steps with the same values.
    if (!engine::Preferences::Save()) {
        engine::log::Error("restore", "the restored position could not be saved; kept for later");
        return false;
    }
    std::error_code error;
    fs::remove(JournalFile(worldFolder), error);
    // The journal lies beside the world, so it is the parent folder that is synced. Plain matters
    // here: the parent of "saves/Hills/" would be the world folder itself.
    engine::tree::SyncFolder(Plain(worldFolder).parent_path());
    return !error;
}

std::optional<WorldSwap::Journal> WorldSwap::Recover(const fs::path& worldFolder) {
    const fs::path world = Plain(worldFolder), restoring = Restoring(world), old = Old(world);
    std::string error;
    // A returned journal means the files are in place and the caller still owes Complete. An empty
    // result covers the rest: nothing to do, a discarded copy, or a swap that failed and was
    // logged.
    if (auto journal = ReadJournal(world)) {
        if (!Swap(world, error)) {
            engine::log::Error("restore", "cannot finish restoring {}: {}", world.string(), error);
            return std::nullopt;
        }
        engine::log::Info("restore", "finished restoring {} to the point {}", world.string(),
                          journal->pointId);
        return journal;
    }
    // Without a usable journal the copy may be incomplete, so it is not swapped in.
    if (Exists(restoring)) {
        if (engine::tree::Remove(restoring, error))
            engine::log::Info("restore", "threw away an unfinished restore of {}", world.string());
        else
            engine::log::Error("restore", "cannot remove {}: {}", restoring.string(), error);
    }
    if (Exists(old) && !Swap(world, error))
        engine::log::Error("restore", "cannot tidy {}: {}", old.string(), error);
    std::error_code ignored;
    fs::remove(JournalFile(world), ignored);
    return std::nullopt;
}

int WorldSwap::RecoverAll(const fs::path& savesFolder) {
    // Names are gathered first because Recover renames and removes entries of the folder being
    // listed. The set folds "Hills.restore" and "Hills.restoring" into one "Hills", which is
    // recovered once.
    std::set<fs::path> worlds;
    std::error_code error;
    for (fs::directory_iterator it(savesFolder, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path path = it->path();
        const std::string extension = path.extension().string();
        // A lone ".old" could be a world of that name; Apply tidies its own leftovers.
        if (extension == ".restore" || extension == ".restoring")
            worlds.insert(path.parent_path() / path.stem());
    }
    // Counts the swaps whose position was saved and whose journal was removed; discarded copies
    // are not included. A folder that cannot be listed gives 0.
    int finished = 0;
    for (const fs::path& world : worlds)
        if (auto journal = Recover(world))
            finished += Complete(world, *journal) ? 1 : 0;
    return finished;
}
