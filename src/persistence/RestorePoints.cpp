/*
 * Keeps dated copies of one world's files as folders on disk, with no index beside them: a listing
 * reads the folders afresh and checks the small text file inside each. Making a point compares the
 * world with the newest one, fills a folder whose name ends in the unfinished suffix, renames it
 * and then prunes. Removing goes the other way, back to the suffix and then gone, so the suffix
 * tells finished from unfinished. No lock guards the folder: calls that change it must not
 * overlap, and clearing unfinished folders during a make would delete the one being filled.
 */
#include "persistence/RestorePoints.h"

#include "engine/core/FileFaults.h"
#include "engine/core/FileTree.h"
#include "engine/core/Log.h"
#include "engine/render/PngCodec.h"
#include "persistence/RestorePruning.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kInfoFile = "point.txt";
constexpr std::string_view kUnfinished = ".tmp";
// Read refuses a point with another number, so raising this drops the points already on disk from
// the listings.
constexpr int kFormat = 1;

// Same mapping as the save folder's, so a point's folder can never leave the points folder.
std::string PlainFolderName(std::string_view name) {
    std::string safe;
    // Different names can end up the same, as "a/b" and "a:b" both give "a_b"; the world line in
    // point.txt keeps such worlds apart.
    for (char c : name.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        safe += (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':') ? '_' : c;
    }
    // Catches the empty name and names made of dots alone: ".." would mean the parent folder and
    // becomes "_..".
    if (safe.find_first_not_of('.') == std::string::npos)
        safe = "_" + safe;
    return safe;
}

// Says so once per folder and reason, not at every listing.
void WarnOnce(const fs::path& folder, const std::string& problem) {
    // One set for the whole process, behind a lock because a listing can run on a worker as part
    // of Make.
    static std::mutex mutex;
    static std::set<std::string> said;
    std::lock_guard lock(mutex);
    if (said.insert(folder.string() + "|" + problem).second)
        engine::log::Warning("restore", "{} is not a restore point ({}); left alone",
                             folder.string(), problem);
}

// An unreadable file gives an empty map, which Read treats as a damaged point. Lines split at the
// first '=', so "world=a=b" keeps "a=b" as the value; a repeated key keeps its last value.
std::map<std::string, std::string> ReadPairs(const fs::path& file) {
    std::vector<std::byte> bytes;
    std::map<std::string, std::string> pairs;
    if (!engine::tree::IsPlainFile(file) || !engine::tree::ReadFile(file, bytes))
        return pairs;
    std::istringstream text(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    for (std::string line; std::getline(text, line);)
        if (auto at = line.find('='); at != std::string::npos)
            pairs[line.substr(0, at)] = line.substr(at + 1);
    return pairs;
}

// The whole text must be the number: "12x" and "12 " fail. `out` may already be overwritten when
// this returns false.
template <typename Number>
bool ParseNumber(const std::map<std::string, std::string>& pairs, const std::string& key,
                 Number& out) {
    auto found = pairs.find(key);
    if (found == pairs.end())
        return false;
    const std::string& text = found->second;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// The keys must match those Read asks for. Floats are printed in the shortest form that reads back
// to the same value, so the position survives the round trip.
std::string InfoText(const RestorePointRequest& request, int files) {
    return fmt::format("format={}\nworld={}\ntime={}\nx={}\ny={}\nz={}\nfiles={}\n", kFormat,
                       request.worldName, request.time, request.position.x, request.position.y,
                       request.position.z, files);
}

// Borrows the text without copying it, so the string must outlive the span.
std::span<const std::byte> AsBytes(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

} // namespace

RestorePoints::RestorePoints(const fs::path& dataFolder, std::string_view worldName)
    : folder_(dataFolder / folderName / PlainFolderName(worldName)), worldName_(worldName) {}

bool RestorePoints::IsWorldFileName(const std::string& name) {
    if (name == "creature.bin")
        return true;
    // "x,y,z.bin" with three decimal integers.
    if (name.size() < 9 || !name.ends_with(".bin"))
        return false;
    int commas = 0;
    // Stops before ".bin": in "10,-2,3.bin" it looks at the seven characters "10,-2,3" and finds
    // two commas.
    for (std::size_t i = 0; i + 4 < name.size(); ++i) {
        const char c = name[i];
        if (c == ',')
            ++commas;
        else if (!(c == '-' || (c >= '0' && c <= '9')))
            return false;
    }
    return commas == 2;
}

std::vector<fs::path> RestorePoints::WorldFiles(const fs::path& worldFolder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(worldFolder, error), end; !error && it != end;
         it.increment(error))
        if (IsWorldFileName(it->path().filename().string()) &&
            engine::tree::IsPlainFile(it->path()))
            files.push_back(it->path());
    // Directory order is unspecified; sorting gives the files the same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Gives a point only if all checks pass, otherwise sets `problem` for the warning. The id is the
// folder's name, and fileCount is the number point.txt states, not a fresh count.
std::optional<RestorePoint> RestorePoints::Read(const fs::path& folder,
                                                std::string& problem) const {
    if (!engine::tree::IsPlainFolder(folder)) {
        problem = "a link or a file";
        return std::nullopt;
    }
    auto pairs = ReadPairs(folder / kInfoFile);
    RestorePoint point;
    int format = 0;
    if (pairs.empty() || !ParseNumber(pairs, "format", format) || format != kFormat ||
        !ParseNumber(pairs, "time", point.time) || !ParseNumber(pairs, "x", point.position.x) ||
        !ParseNumber(pairs, "y", point.position.y) || !ParseNumber(pairs, "z", point.position.z) ||
        !ParseNumber(pairs, "files", point.fileCount)) {
        problem = "no readable point.txt";
        return std::nullopt;
    }
    // Needed because two world names can map to one folder; without it one world would list, and
    // prune, the other's points.
    if (pairs["world"] != worldName_) {
        problem = "a point of the world \"" + pairs["world"] + "\"";
        return std::nullopt;
    }
    point.id = folder.filename().string();
    point.folder = folder;
    // Checked after point.folder is set, since WorldFiles() builds its path from it.
    if (!engine::tree::IsPlainFolder(point.WorldFiles())) {
        problem = "its world folder is missing or a link";
        return std::nullopt;
    }
    return point;
}

std::vector<RestorePoint> RestorePoints::List() const {
    std::vector<RestorePoint> points;
    std::error_code error;
    // The error code keeps a missing folder from throwing: a world with no points yet gives an
    // empty list.
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Skipped without a warning, as such a folder is a normal sight while a point is being
        // made or removed.
        if (name.ends_with(kUnfinished))
            continue;
        std::string problem;
        if (auto point = Read(it->path(), problem))
            points.push_back(std::move(*point));
        else
            WarnOnce(it->path(), problem);
    }
    // Make takes the front as the newest and pruning counts from it, so this order matters. On
    // equal times the greater id wins: "19700101-000000-2" comes before "19700101-000000".
    std::sort(points.begin(), points.end(), [](const RestorePoint& a, const RestorePoint& b) {
        return a.time != b.time ? a.time > b.time : a.id > b.id;
    });
    return points;
}

// Time 0 gives "19700101-000000", in UTC so that a change of time zone or summer time cannot
// repeat an hour.
std::string RestorePoints::NewId(std::int64_t time) const {
    std::time_t moment = static_cast<std::time_t>(time);
    std::tm utc{};
    gmtime_r(&moment, &utc);
    const std::string base =
        fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", utc.tm_year + 1900, utc.tm_mon + 1,
                    utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    std::string id = base;
    std::error_code ignored;
    // Tries "-2", "-3" and so on until both the final and the unfinished name are free, since Make
    // uses both. symlink_status does not follow links, so even a dangling link counts as taken.
    for (int n = 2;
         fs::exists(fs::symlink_status(folder_ / id, ignored)) ||
         fs::exists(fs::symlink_status(folder_ / (id + std::string(kUnfinished)), ignored));
         ++n)
        id = base + "-" + std::to_string(n);
    return id;
}

bool RestorePoints::SameAsNewest(const std::vector<fs::path>& files,
                                 const std::optional<RestorePoint>& newest) const {
    // The count catches deleted files, which the walk below cannot see: if four of five files
    // remain, all unchanged, each of the four would still match.
    if (!newest || static_cast<int>(files.size()) != newest->fileCount)
        return false;
    return std::all_of(files.begin(), files.end(), [&](const fs::path& file) {
        return engine::tree::SameContents(file, newest->WorldFiles() / file.filename());
    });
}

// On failure the reason is in made.error and the folder stays half filled; Make removes it.
bool RestorePoints::Fill(const fs::path& temporary, const RestorePointRequest& request,
                         const std::vector<fs::path>& files,
                         const std::optional<RestorePoint>& newest, Made& made) const {
    const fs::path worldCopy = temporary / "world";
    if (!engine::tree::MakeFolder(temporary, made.error) ||
        !engine::tree::MakeFolder(worldCopy, made.error))
        return false;
    for (const fs::path& file : files) {
        const fs::path target = worldCopy / file.filename();
        const fs::path earlier = newest ? newest->WorldFiles() / file.filename() : fs::path();
        // The earlier point's file never changes, so sharing it is safe; the world's own file
        // is copied, since a later save replaces it.
        if (newest && engine::tree::SameContents(file, earlier)) {
            // Links chain from point to point, and a hard link keeps the contents alive after the
            // other names are gone, so pruning an older point does not harm a newer one.
            auto shared = engine::tree::LinkOrCopy(earlier, target, made.error);
            if (shared == engine::tree::Shared::Failed)
                return false;
            // A fallback copy counts as copied, so linked and copied together give the number of
            // files.
            ++(shared == engine::tree::Shared::Linked ? made.linked : made.copied);
            continue;
        }
        if (!engine::tree::CopyFile(file, target, made.error))
            return false;
        ++made.copied;
    }
    engine::tree::SyncFolder(worldCopy);
    // A point without a picture is valid, but a picture that cannot be written abandons the whole
    // point.
    if (!request.picture.empty()) {
        auto png = engine::EncodePng(engine::ScaledToWidth(request.picture, pictureWidth));
        if (!engine::tree::WriteNewFile(temporary / "picture.png", std::as_bytes(std::span(png)),
                                        made.error))
            return false;
    }
    // Written last: a folder without it is never taken for a point.
    const std::string info = InfoText(request, static_cast<int>(files.size()));
    if (!engine::tree::WriteNewFile(temporary / kInfoFile, AsBytes(info), made.error))
        return false;
    engine::tree::SyncFolder(temporary);
    return true;
}

// The result is a new point, or `unchanged`, or a reason in `error`. An unchanged world returns
// before pruning.
RestorePoints::Made RestorePoints::Make(const RestorePointRequest& request,
                                        const std::string& protectedId) {
    Made made;
    if (!engine::files::MakeFolders(folder_, made.error))
        return made;
    const std::vector<fs::path> files = WorldFiles(request.worldFolder);
    // Listed before the new folder exists, so the front is the point to compare with and link
    // from.
    const std::vector<RestorePoint> points = List();
    std::optional<RestorePoint> newest;
    if (!points.empty())
        newest = points.front();
    if (request.skipIfUnchanged && SameAsNewest(files, newest)) {
        made.unchanged = true;
        return made;
    }
    const std::string id = NewId(request.time);
    // A sibling of the final folder, so the rename stays within one directory.
    const fs::path temporary = folder_ / (id + std::string(kUnfinished));
    const fs::path final = folder_ / id;
    std::string ignored;
    if (!Fill(temporary, request, files, newest, made) ||
        !engine::tree::Rename(temporary, final, made.error)) {
        // The clean-up has its own error string, so made.error keeps the first cause.
        engine::tree::Remove(temporary, ignored);
        return made;
    }
    std::string problem;
    // Read back from disk, so the caller gets a point that passed the same checks as a listed one.
    made.point = Read(final, problem);
    // Runs after the rename so that the new point takes its place in the count; "now" is the
    // request's time, not the clock's.
    Prune(request.time, protectedId);
    return made;
}

void RestorePoints::Prune(std::int64_t now, const std::string& protectedId) {
    const std::vector<RestorePoint> points = List();
    std::vector<RestorePruning::Entry> entries;
    for (const RestorePoint& point : points)
        entries.push_back({point.id, point.time});
    // ToRemove gives only ids, so each is matched to its point again, as Remove needs the folder.
    for (const std::string& id : RestorePruning::ToRemove(entries, now, protectedId))
        for (const RestorePoint& point : points)
            if (point.id == id)
                Remove(point);
}

// The parent is compared as written, so pass points that came from this object's own listing.
bool RestorePoints::Remove(const RestorePoint& point) {
    // Only a folder right inside ours; a stored path never leads anywhere else.
    if (point.folder.parent_path() != folder_ || !engine::tree::IsPlainFolder(point.folder))
        return false;
    // Renamed first, so that a removal cut short leaves an unfinished folder (thrown away at the
    // next start), never a point with files missing.
    std::string error;
    const fs::path doomed = folder_ / (point.id + std::string(kUnfinished));
    // If the rename works and the deletion fails, this returns false although the point has
    // already left the listings; RemoveUnfinished can take the rest.
    if (!engine::tree::Rename(point.folder, doomed, error) ||
        !engine::tree::Remove(doomed, error)) {
        engine::log::Warning("restore", "cannot remove the restore point {}: {}", point.id, error);
        return false;
    }
    engine::log::Info("restore", "removed the restore point {}", point.id);
    return true;
}

void RestorePoints::RemoveUnfinished() {
    std::error_code error;
    // Collected first, because whether a directory iterator notices entries deleted during the
    // walk is unspecified.
    std::vector<fs::path> unfinished;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().ends_with(kUnfinished))
            unfinished.push_back(it->path());
    for (const fs::path& path : unfinished) {
        std::string problem;
        if (engine::tree::Remove(path, problem))
            engine::log::Info("restore", "threw away an unfinished restore point {}",
                              path.filename().string());
        else
            engine::log::Warning("restore", "cannot remove {}: {}", path.string(), problem);
    }
}
